# The cascade optimised as cascade.cmd does, then its plan handed to the
# simulator: the units' optimised discharges (m3/s) drive a replay in which
# the reservoirs, the canal and the spill over Top's crest follow their
# physics alone. The optimised results go to cascade_simulated_optimised.ser,
# the simulated ones to cascade_simulated_simulated.ser; both side by side,
# each reservoir's optimised "storage" next to its simulated "sim_storage",
# to cascade_simulated_results.yaml. The schedules themselves go to
# cascade_simulated_plan.ascii, for a simulation in a later session ("read
# model cascade_simulated_plan.ascii", "start tarqsim /gen_m3s_schedule").
start sim 3
set code /incremental
start sim 2
save optres_for_tarqsim cascade_simulated_plan /m3s
start tarqsim /gen_m3s_result
save series cascade_simulated_optimised
save tarqsimseries cascade_simulated_simulated
return tarqsimres cascade_simulated_simulated
print yaml cascade_simulated_results.yaml /output_only
