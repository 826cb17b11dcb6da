# Three iterations in the full description, then two in the incremental
# description at the heads found; the results go to cascade_results.yaml.
start sim 3
set code /incremental
start sim 2
print yaml cascade_results.yaml /output_only
