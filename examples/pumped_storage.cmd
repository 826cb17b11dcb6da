# Three iterations in the full description, then two in the incremental
# description; the results go to pumped_storage_results.yaml.
start sim 3
set code /incremental
start sim 2
print yaml pumped_storage_results.yaml /output_only
