# Three iterations in the full description, then two in the incremental
# description, of the three scenarios coupled on the first day. Every
# scenario's storage, production, discharge and trade side by side go to
# scenarios_table.txt; all results, one column per scenario, to
# scenarios_results.yaml.
start sim 3
set code /incremental
start sim 2
return scenario_result_table scenarios_table
print yaml scenarios_results.yaml /output_only
