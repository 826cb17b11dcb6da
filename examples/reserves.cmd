# Three iterations in the full description, then two in the incremental
# description; the results go to reserves_results.yaml.
start sim 3
set code /incremental
start sim 2
print yaml reserves_results.yaml /output_only
