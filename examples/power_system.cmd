# One optimisation of the power system; the results go to
# power_system_results.yaml.
start sim 1
print yaml power_system_results.yaml /output_only
