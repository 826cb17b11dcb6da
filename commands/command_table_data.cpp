// The rows of the command table and the option codes. The option codes form
// one code space with the command-definition files of the decoder: a word has
// the same code in every command that takes it ("gen" and "generator" share
// 70). Descriptions are plain ASCII and quote words with doubled quotation
// marks, so the documentation table can hold them as they stand.
#include <span>

#include "commands/command_table.h"

namespace {

// clang-format off
constexpr CommandTableRow kCommandRows[] = {
//   id    name                                                value kind          options                                                                                                                                    version     description
    {1050, "set newgate",                                      "",                 "on,off",                                                                                                                                  "13.0.0.a", "Deprecated"},
    {1012, "print model",                                      "string",           "",                                                                                                                                        "13.0.0.a", "Write the program of the last solve to the named file as free MPS; before any solve, name the file the next solve writes its program to"},
    {1014, "log file",                                         "string",           "lp,lpmin",                                                                                                                                "13.0.0.a", "Open the named file as the message log. The option lp writes the LP model files of the solver as well"},
    {1007, "read model",                                       "string",           "",                                                                                                                                        "13.0.0.a", "Read a model from the named ASCII model file, replacing the model in memory"},
    {1017, "add model",                                        "string",           "",                                                                                                                                        "13.0.0.a", "Read the named ASCII model file and add its objects to the model in memory"},
    {1003, "start sim",                                        "int",              "start,end,nosolve",                                                                                                                       "13.0.0.a", "Start the optimization. The optional integer gives the number of iterations (default is 1)"},
    {1085, "start tarqsim",                                    "(int)",            "inflow,gen_mw_schedule,gen_m3s_schedule,gen_mw_result,gen_m3s_result",                                                                    "13.0.0.a", "Start the TARQ simulator. Each option will specify which results should be used to determine the unit production/discharge, gen_mw_schedule is default and uses production_schedule for each unit. The optional integer input value decides the output time resolution of the simulator results in a whole number of seconds (default is 3600)."},
    {1086, "save optres_for_tarqsim",                          "string",           "m3s",                                                                                                                                     "13.0.0.a", "Write the schedules of the last optimization to the named file for a later run of the TARQ simulator"},
    {1010, "set method",                                       "",                 "primal,dual,baropt,hybbaropt,netprimal,netdual,concurrent_lp",                                                                            "13.0.0.a", "Choose the LP algorithm the solver uses"},
    {1009, "set ramping",                                      "",                 "request,on,off",                                                                                                                          "13.0.0.a", "Choose how ramping constraints are included in the optimization"},
    {1016, "penalty cost",                                     "",                 "reservoir,endpoint,ramping,load,overflow,overflow_time_adjust,gate,discharge,all,powerlimit,reserve,soft_p_penalty,soft_q_penalty,plant", "13.0.0.a", "Set the penalty cost of the penalty type given by the option"},
    {1015, "penalty flag",                                     "",                 "all,on,off,load,reservoir,ramping,endpoint,discharge,powerlimit,plant,min_p_con,max_p_con,min_q_con,max_q_con,schedule,gate",             "13.0.0.a", "Turn the penalty variables of the penalty types given by the options on or off"},
    {1029, "set mipgap",                                       "double",           "absolute,relative",                                                                                                                       "13.0.0.a", "Set the relative (default) or absolute MIP gap the solver stops at"},
    {1035, "set nseg",                                         "int",              "up,down,all",                                                                                                                             "13.0.0.a", "Set the number of PQ curve segments to be used above, below, or above and below the last production level in incremental iterations if plant specific values are not given. Default value is 3 segments up and down."},
    {1054, "set mip_nseg",                                     "int",              "up,down,all",                                                                                                                             "13.0.0.a", "Set the number of PQ curve segments to be used above, below, or above and below the last production level in full iterations if plant specific values are not given. Default value is 3 segments up and down."},
    {1053, "set dyn_seg",                                      "",                 "on,mip,incr",                                                                                                                             "13.0.0.a", "Choose when the number of PQ curve segments is decided dynamically"},
    {1038, "set nodelog",                                      "int",              "",                                                                                                                                        "13.0.0.a", "Set the MIP node logging interval (100 is default) used by CPLEX when updating the CPLEX log file"},
    {1063, "set max_num_threads",                              "int",              "",                                                                                                                                        "13.0.0.a", "Set the max number of threads CPLEX can use when solving a MIP problem or using the barrier solver. Default of -1 lets CPLEX use all available threads"},
    {1064, "set parallel_mode",                                "",                 "deterministic,auto,opportunistic",                                                                                                        "13.0.0.a", "Choose the parallel mode CPLEX uses when solving with several threads"},
    {1056, "set capacity",                                     "double",           "all,gate,bypass,spill",                                                                                                                   "13.0.0.a", "Set the maximum discharge capacity of gates of the type given by the option"},
    {1073, "set headopt_feedback",                             "double",           "",                                                                                                                                        "13.0.0.a", "Deprecated, old head optimization functionality"},
    {1008, "set code",                                         "",                 "head,full,incremental,junction,on,off",                                                                                                   "13.0.0.a", "Choose the plant description used in the optimization: full, incremental or head optimization"},
    {1027, "set timelimit",                                    "double",           "",                                                                                                                                        "13.0.0.a", "Set the number of seconds that can be used to solve a single iteration in TARQ. Default is 900 sec."},
    {1061, "set dyn_flex_mip",                                 "int",              "",                                                                                                                                        "13.0.0.a", "Set the number of time steps used for dynamic flexible MIP, which aggregates unit commitment decisions in neighbouring time intervals. Default value of -1 turns off the dynamic flexible MIP functionality"},
    {1044, "set universal_mip",                                "",                 "on,off,not_set",                                                                                                                          "13.0.0.a", "Turn the use of binary variables for all plants on or off, or leave it to the plant attributes"},
    {1157, "set universal_river_mip",                          "",                 "on,off,not_set",                                                                                                                          "15.3.3.1", "Turn the use of binary variables for all rivers on or off, or leave it to the river attributes"},
    {1072, "set merge",                                        "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the merging of equal PQ curve segments on or off"},
    {1032, "save xmlseries",                                   "string",           "start,end,compress",                                                                                                                      "13.0.0.a", "Write the result time series to the named XML file"},
    {1025, "save series",                                      "string",           "",                                                                                                                                        "13.0.0.a", "Write the result time series to the named file"},
    {1001, "return simres",                                    "string",           "gen",                                                                                                                                     "13.0.0.a", "Write the simulation results to the named file"},
    {1098, "set com_dec_period",                               "int",              "",                                                                                                                                        "13.0.0.a", "Set the number of time steps of the common decision period of the scenarios"},
    {1097, "return scenario_result_table",                     "string",           "",                                                                                                                                        "13.0.0.a", "Write the scenario result table to the named file"},
    {1042, "set time_delay_unit",                              "string",           "",                                                                                                                                        "13.0.0.a", "Set the time unit of the time delays of rivers and gates"},
    {1100, "set power_head_optimization",                      "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn head optimization of plants on or off"},
    {1126, "set pump_head_optimization",                       "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn head optimization of pumps on or off"},
    {1076, "set bypass_loss",                                  "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the loss of bypass gates on or off"},
    {1103, "set reserve_slack_cost",                           "double",           "",                                                                                                                                        "13.0.0.a", "The cost for delivering more than the reserve capacity obligations of any reserve type in any reserve group. Default value is 0.000001 NOK/MW"},
    {1077, "set fcr_n_band",                                   "double",           "",                                                                                                                                        "13.0.0.a", "The size of the frequency range in either direction where FCR-N is activated. Default value is 0.1 Hz (49.9 to 50.1 Hz)"},
    {1078, "set fcr_d_band",                                   "double",           "",                                                                                                                                        "13.0.0.a", "The size of the frequency range in upward direction where FCR-D is activated. Default value is 0.4 Hz (49.5 to 49.9 Hz)"},
    {1101, "set fcr_n_equality_flag",                          "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn equality of the FCR-N up and down deliveries on or off"},
    {1106, "print bid_matrix",                                 "(int)",            "system,plant",                                                                                                                            "13.0.0.a", "Write the bid matrix of the system or of each plant"},
    {1107, "interpolate bid_matrix",                           "list of doubles",  "",                                                                                                                                        "13.0.0.a", "Interpolate the bid matrix at the listed prices"},
    {1108, "set linear_startup",                               "",                 "on,off,not_set",                                                                                                                          "13.0.0.a", "Turn the linear startup cost formulation on or off, or leave it to the plant attributes"},
    {1111, "set bid_aggregation_level",                        "",                 "system,plant,not_set",                                                                                                                    "13.0.0.a", "Choose whether bids are aggregated for the system or for each plant"},
    {1079, "set delay_valuation",                              "",                 "default,middle",                                                                                                                          "13.0.0.a", "Choose how water in transit at the end of the period is valued"},
    {1096, "set reserve_ramping_cost",                         "double",           "fcr_n,fcr_d,frr,rr,all",                                                                                                                  "15.0.0.0", "Set the ramping cost of the reserve types given by the options"},
    {1080, "set solver",                                       "",                 "cplex,gurobi,osi",                                                                                                                        "13.0.0.a", "Choose the optimization solver that will be used to solve the TARQ model. The CPLEX solver is the default option for running TARQ."},
    {1113, "set safe_mode",                                    "",                 "on,off",                                                                                                                                  "14.4.0.4", "Turn the safe mode of the optimization on or off"},
    {1084, "set gen_turn_off_limit",                           "double",           "",                                                                                                                                        "13.0.0.a", "Change the limit for considering that a generator is on or off if binary variables are not used in full mode. If the production is below the specified input fraction (between 0.0 and 1.0) of the generators's minimum production, the unit is considered off in incremental iterations. The default value is 0.5 (50%)."},
    {1109, "print bp_curves",                                  "",                 "mc_format,operation,discharge,production,market_ref_mc,no_vertical_step,comb_upload",                                                     "13.0.0.a", ""},
    {1118, "set prod_from_ref_prod",                           "",                 "",                                                                                                                                        "13.0.0.a", "Compute the production from the reference production of the plants"},
    {1037, "save tunnelloss",                                  "",                 "",                                                                                                                                        "13.0.0.a", "Write the tunnel losses to file"},
    {1104, "set startup_cost_printout",                        "",                 "default,optimized",                                                                                                                       "13.0.0.a", "Choose how startup costs are reported"},
    {1034, "print pqcurves",                                   "(string)",         "all,original,convex,final",                                                                                                               "13.0.0.a", "Write the PQ curves of the plants to file"},
    {1074, "set reserve_min_capacity",                         "double",           "",                                                                                                                                        "13.0.0.a", "The fraction of the maximal generator production that must be left open while the generator is delivering FCR reserve capacity. Default value is 0.02 (2%)."},
    {1114, "set ownership_scaling",                            "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the scaling of plant results by the ownership share on or off"},
    {1115, "set stop_cost_from_start_cost",                    "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the use of the startup cost as stop cost on or off"},
    {1122, "set simple_pq_recovery",                           "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the simple recovery of PQ curves on or off"},
    {1123, "set plant_uploading",                              "",                 "lp",                                                                                                                                      "13.0.0.a", "Deprecated"},
    {1124, "set lp_info",                                      "",                 "min",                                                                                                                                     "13.0.0.a", ""},
    {1089, "save xmltarqsimseries",                            "string",           "start,end,compress",                                                                                                                      "13.0.0.a", "Write the time series of the TARQ simulator to the named XML file"},
    {1125, "set sim_schedule_correction",                      "",                 "gen",                                                                                                                                     "13.0.0.a", "Deprecated"},
    {1021, "save case",                                        "string",           "",                                                                                                                                        "13.0.0.a", "Write the whole case to the named file"},
    {1102, "set xml_system_name",                              "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the use of the system name in XML output on or off"},
    {1052, "set xmllog",                                       "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the XML format of the message log on or off"},
    {1026, "expand window",                                    "list of strings",  "all",                                                                                                                                     "13.0.0.a", "Deprecated"},
    {1004, "send time",                                        "",                 "",                                                                                                                                        "13.0.0.a", ""},
    {1127, "ignore data",                                      "1-4 strings",      "",                                                                                                                                        "13.2.1.e", "Ignore specified input data when read from file. The string values represent the object type, attribute name, object name, and connected object name of the data that should be ignored, respectively."},
    {1005, "quit",                                             "",                 "",                                                                                                                                        "13.0.0.a", "Exits TARQ. Not necessary when running TARQ through the API"},
    { 290, "data",                                             "",                 "",                                                                                                                                        "13.0.0.a", "Deprecated. Old way of streaming inn and out data to TARQ when running as an executable."},
    {1091, "set mix_cut_vv",                                   "",                 "",                                                                                                                                        "13.0.0.a", "Deprecated"},
    {1082, "set tuning",                                       "",                 "on,off,weak,default,aggressive",                                                                                                          "13.0.0.a", "Deprecated"},
    { 218, "set epsilon",                                      "",                 "",                                                                                                                                        "13.0.0.a", "Deprecated"},
    {1019, "read optbasis",                                    "string",           "",                                                                                                                                        "13.0.0.a", "Read a start basis for the solver from the named file"},
    {1020, "save optbasis",                                    "string",           "",                                                                                                                                        "13.0.0.a", "Write the optimal basis of the solver to the named file"},
    {1013, "set test",                                         "",                 "on,off",                                                                                                                                  "13.0.0.a", ""},
    {1018, "set optbasis",                                     "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the use of a start basis on or off"},
    {1028, "set presim",                                       "",                 "on,off",                                                                                                                                  "13.0.0.a", ""},
    {1046, "set inteps",                                       "double",           "",                                                                                                                                        "13.0.0.a", "Set the numeric tolerance for accepting a number as an integer in CPLEX. The default value is 0.00001."},
    {1039, "set contiffeassol",                                "",                 "continue,stop",                                                                                                                           "13.0.0.a", ""},
    {1075, "set scale_mode",                                   "",                 "no_scale,default,aggressive",                                                                                                             "13.0.0.a", ""},
    {1057, "set mipprogress",                                  "two doubles",      "",                                                                                                                                        "13.0.0.a", ""},
    {1099, "set iteration_gap",                                "",                 "absolute,relative",                                                                                                                       "13.0.0.a", ""},
    {1030, "individual penalty",                               "string double",    "",                                                                                                                                        "13.0.0.a", "Deprecated"},
    {1031, "individual endpenalty",                            "string double",    "up,down",                                                                                                                                 "13.0.0.a", "Deprecated"},
    {1022, "save tables",                                      "string",           "all,rapport,production,reservoir,gateflow,thermal,exchange,economy,generator,dp",                                                         "13.0.0.a", ""},
    {1033, "test case",                                        "",                 "",                                                                                                                                        "13.0.0.a", ""},
    {1048, "lose spill",                                       "list of strings",  "all",                                                                                                                                     "13.0.0.a", ""},
    {1040, "set water_value",                                  "double",           "",                                                                                                                                        "13.0.0.a", ""},
    {1041, "print result",                                     "",                 "",                                                                                                                                        "13.0.0.a", ""},
    {1043, "set extra_file",                                   "string",           "",                                                                                                                                        "13.0.0.a", "Set the name of an extra model file read with the model"},
    {1055, "set universal_affinity",                           "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the affinity laws for all pumps on or off"},
    {1051, "set silent",                                       "",                 "on,off",                                                                                                                                  "13.0.0.a", "Use the option 'off' to print the TARQ log to stdout in addition to the log file. Only intended for use when TARQ is run as an exe"},
    {1058, "set gravity",                                      "double",           "",                                                                                                                                        "13.0.0.a", "Change the value of the acceleration due to gravity from the default value of 9.81 m/s2"},
    {1059, "set rsv_storage",                                  "string",           "",                                                                                                                                        "13.0.0.a", ""},
    {1087, "save tarqsimseries",                               "string",           "",                                                                                                                                        "13.0.0.a", "Write the time series of the TARQ simulator to the named file"},
    {1088, "return tarqsimres",                                "string",           "generator",                                                                                                                               "13.0.0.a", "Write the results of the TARQ simulator to the named file"},
    {1093, "set reserve_schedule_penalty_cost",                "double",           "",                                                                                                                                        "13.0.0.a", "Command to set the penalty cost for breaking the unit reserve schedule constraints. Default value is 10000 NOK/MW"},
    {1105, "set reserve_penalty_cost",                         "double",           "",                                                                                                                                        "13.0.0.a", "The penalty cost for delivering less than the reserve obligations of any reserve type in any reserve group. Default value is 10000 NOK/MW"},
    {1128, "set dyn_juncloss",                                 "",                 "on,off",                                                                                                                                  "13.2.1.e", ""},
    {1110, "set duals_from_mip",                               "",                 "on,off",                                                                                                                                  "13.0.0.a", "Turn the computation of duals from the MIP solution on or off"},
    {1129, "save pq_curves",                                   "",                 "on,off",                                                                                                                                  "13.2.1.e", "Turn the writing of PQ curves on or off"},
    {1130, "reset ownership",                                  "",                 "",                                                                                                                                        "13.2.1.e", "Undo the scaling of plant results by the ownership share"},
    {1131, "set overflow_cut_description",                     "",                 "on,off",                                                                                                                                  "13.3.0.e", "Deprecated"},
    {1133, "set initial_reservoir",                            "",                 "volume,head",                                                                                                                             "13.5.4.a", "Specify if initial volume or head values should be preferred if both are present for a reservoir. Default behaviour is to prefer initial volume values."},
    {1132, "set plant_unbalance_recommit",                     "",                 "on,off",                                                                                                                                  "13.3.1.a", "Turn the recommitment of units in unbalanced plants on or off"},
    {1134, "set mip_progress_log",                             "",                 "on,off",                                                                                                                                  "14.0.0.1", "Turn the logging of MIP progress on or off"},
    {1135, "print yaml",                                       "(string)",         "input_only,output_only,compress_txy,compress_connection",                                                                                 "14.0.0.1", "Write the model as YAML to the named file, or to the message log when no name is given"},
    {1137, "set droop_discretization_limit",                   "double",           "all",                                                                                                                                     "14.0.0.9", "Set the limit used when discretizing the droop of generators"},
    {1138, "set build_original_pq_curves_by_discharge_limits", "",                 "on,off",                                                                                                                                  "14.0.0.9", "Turn the building of original PQ curves from the discharge limits on or off"},
    {1136, "set pump_turn_off_limit",                          "double",           "",                                                                                                                                        "14.0.0.9", "Change the limit for considering that a pump is on or off if binary variables are not used in full mode. If the production is below the specified input fraction (between 0.0 and 1.0) of the pump's minimum production, the unit is considered off in incremental iterations. The default value is 0.5 (50%)."},
    {1139, "set universal_overflow_mip",                       "",                 "on,off,not_set",                                                                                                                          "14.0.1.1", "Turn the use of binary variables for reservoir overflow on or off, or leave it to the reservoir attributes"},
    {1140, "reset lp_model",                                   "string",           "",                                                                                                                                        "14.1.0.0", ""},
    {1142, "set droop_cost_exponent",                          "double",           "",                                                                                                                                        "14.2.0.3", "Set the exponent of the droop cost"},
    {1143, "set droop_ref_value",                              "double",           "",                                                                                                                                        "14.2.0.3", "Set the reference value of the droop cost"},
    {1141, "set rr_up_schedule_slack_flag",                    "",                 "on,off",                                                                                                                                  "14.2.0.1", "Turn the slack of the RR up schedule constraints on or off"},
    {1144, "set lp_row",                                       "",                 "",                                                                                                                                        "14.2.0.3", "Add new or modify existing LP-row based on values in add_row attributes."},
    {1145, "set lp_var",                                       "",                 "",                                                                                                                                        "14.2.0.3", "Add new or modify existing LP-var based on values in add_var attributes."},
    {1146, "print bp_bid_matrix",                              "two ints",         "interpolate,merge",                                                                                                                       "14.2.2.0", "Write the bid matrix from the best profit curves. The two integers are the start and end time step"},
    {1147, "set ramp_scale_factor",                            "double",           "",                                                                                                                                        "14.3.0.2", "Set the factor that scales ramping constraints"},
    {1148, "set recommit",                                     "",                 "on,off",                                                                                                                                  "14.4.0.0", "Turn on (default) or off the heuristic that attempts to recommit units in a better way for hours without MIP"},
    {1149, "set rsv_hard_limit_penalty_cost",                  "double",           "",                                                                                                                                        "14.4.0.3", "Change the value of the penalty cost for breaking the hard min and max volume or head constraints on reservoirs. Default value is 9000000 NOK/Mm3."},
    {1150, "read yaml",                                        "string",           "",                                                                                                                                        "14.4.0.5", "Read a model from the named YAML file"},
    {1060, "print mc_curves",                                  "string, two ints", "",                                                                                                                                        "14.4.1.3", "Write the marginal cost curves of the named plant. The two integers are the start and end time step"},
    {1151, "set reserve_activation_penalty_cost",              "double",           "fcr_n,fcr_d,frr,rr,up,down",                                                                                                              "15.3.0.0", "Set the penalty cost of reserve activation for the reserve types and directions given by the options"},
    {1152, "set reserve_activation_time",                      "double",           "fcr_n,fcr_d,frr,rr,up,down",                                                                                                              "15.3.0.0", "Set the activation time of the reserve types and directions given by the options"},
    {1153, "set reserve_activation_factor",                    "double",           "fcr_n,fcr_d,frr,rr,up,down",                                                                                                              "15.3.0.0", "Set the activation factor of the reserve types and directions given by the options"},
    {1154, "set reserve_tactical_activation_cost_scaling",     "double",           "",                                                                                                                                        "15.3.0.0", "Set the factor that scales the tactical reserve activation cost"},
    {1155, "create bp_curves",                                 "two ints",         "operation,discharge,production,market_ref_mc,no_vertical_step,comb_upload",                                                               "15.3.1.0", "Generates best profit curves, including marginal cost curves, for all plants in the system. The two input integers are the start and end time step for the creation of the BP curves"},
    {1156, "print ascii",                                      "string",           "input_only,compress_txy,multiple_files",                                                                                                  "15.3.2.0", "Write the model to the named ASCII model file"},
    {1158, "set plant_max_prod_reserve_strategy",              "",                 "off,all,available,spinning",                                                                                                              "16.2.0",   "Choose how reserves limit the maximum production of plants"},
    {1159, "set plant_min_prod_reserve_strategy",              "",                 "off,spinning",                                                                                                                            "16.2.0",   "Choose how reserves limit the minimum production of plants"},
    {1090, "set simtimestep",                                  "double",           "",                                                                                                                                        "16.5.0",   "Set the length of the internal time steps of the TARQ simulator in seconds (default is 20 sec). Setting this value lower can help with stability issues in the simulator, but will increase simulation time"},
    {1160, "set universal_strict_pq_uploading",                "",                 "on,off,not_set",                                                                                                                          "16.5.0",   "Turn strict PQ uploading for all plants on or off, or leave it to the plant attributes"},
    {1161, "activate online_optimization",                     "",                 "on,off",                                                                                                                                  "17.9.0",   "Setting this command to 'on' will activate the Online TARQ functionality. This allows for new types of TARQ runs, such setting all output attributes as input before running TARQ to serve as a type of warm start to the optimization problem. Setting output attributes is not allowed by default (option 'off')"},
};

// Lookups in both directions depend on this array: a word gives its code, and a code gives back a
// word. Every word in the options column of `kCommandRows` has a row here, so a new option word
// needs one too, or its lookup finds no code. For "set mip_nseg" the options "up,down,all" give
// 134, 135 and 105, which shows that the order of a command's options is independent of the size
// of their codes. The rows are not strictly sorted either ("compress" with 158 stands before
// "stop" with 156), so a binary search by code would be wrong. Both columns are compile-time
// constants, and the array length follows from the rows.
constexpr OptionCodeRow kOptionCodes[] = {
    {"start",                   54},
    {"end",                     55},
    {"ramping",                 64},
    {"overflow",                66},
    {"gen",                     70},
    {"generator",               70},
    {"full",                    81},
    {"incremental",             82},
    {"head",                    84},
    {"on",                      85},
    {"off",                     86},
    {"request",                 87},
    {"primal",                  91},
    {"dual",                    92},
    {"baropt",                  93},
    {"hybbaropt",               94},
    {"lp",                      100},
    {"lpmin",                   102},
    {"all",                     105},
    {"load",                    106},
    {"reservoir",               107},
    {"endpoint",                108},
    {"discharge",               109},
    {"netprimal",               111},
    {"netdual",                 112},
    {"production",              117},
    {"thermal",                 118},
    {"exchange",                119},
    {"economy",                 120},
    {"gateflow",                121},
    {"rapport",                 122},
    {"dp",                      123},
    {"up",                      134},
    {"down",                    135},
    {"powerlimit",              136},
    {"absolute",                138},
    {"relative",                139},
    {"original",                140},
    {"reserve",                 141},
    {"plant",                   144},
    {"min_p_con",               145},
    {"max_p_con",               146},
    {"min_q_con",               147},
    {"max_q_con",               148},
    {"gate",                    149},
    {"soft_p_penalty",          150},
    {"soft_q_penalty",          151},
    {"continue",                155},
    {"compress",                158},
    {"stop",                    156},
    {"not_set",                 162},
    {"mip",                     170},
    {"incr",                    171},
    {"overflow_time_adjust",    174},
    {"bypass",                  175},
    {"spill",                   176},
    {"schedule",                177},
    {"opportunistic",           189},
    {"auto",                    190},
    {"deterministic",           191},
    {"merge",                   200},
    {"no_scale",                204},
    {"default",                 205},
    {"aggressive",              206},
    {"middle",                  211},
    {"cplex",                   213},
    {"gurobi",                  214},
    {"weak",                    217},
    {"osi",                     226},
    {"junction",                230},
    {"nosolve",                 236},
    {"m3s",                     238},
    {"optimized",               244},
    {"interpolate",             247},
    {"system",                  254},
    {"concurrent_lp",           258},
    {"operation",               266},
    {"inflow",                  267},
    {"convex",                  275},
    {"final",                   276},
    {"min",                     280},
    {"gen_mw_schedule",         283},
    {"gen_m3s_schedule",        284},
    {"gen_mw_result",           291},
    {"gen_m3s_result",          292},
    {"mc_format",               293},
    {"volume",                  301},
    {"input_only",              303},
    {"compress_txy",            304},
    {"compress_connection",     306},
    {"market_ref_mc",           318},
    {"no_vertical_step",        321},
    {"comb_upload",             324},
    {"fcr_n",                   325},
    {"fcr_d",                   326},
    {"frr",                     327},
    {"rr",                      328},
    {"multiple_files",          335},
    {"output_only",             337},
    {"available",               339},
    {"spinning",                340},
};

// Commands whose value words keep their case: words that name a file, the
// names of the data "ignore data" skips and the object names of "lose spill".
constexpr int32_t kCaseKeepingCommands[] = {
    1001,  // return simres
    1007,  // read model
    1012,  // print model
    1014,  // log file
    1017,  // add model
    1019,  // read optbasis
    1020,  // save optbasis
    1021,  // save case
    1022,  // save tables
    1025,  // save series
    1032,  // save xmlseries
    1034,  // print pqcurves
    1043,  // set extra_file
    1048,  // lose spill
    1059,  // set rsv_storage
    1086,  // save optres_for_tarqsim
    1087,  // save tarqsimseries
    1088,  // return tarqsimres
    1089,  // save xmltarqsimseries
    1097,  // return scenario_result_table
    1127,  // ignore data
    1135,  // print yaml
    1150,  // read yaml
    1156,  // print ascii
};
// clang-format on

}  // namespace

// Decides by the command code alone, through membership in `kCaseKeepingCommands`. The value kind
// in `kCommandRows` is not consulted, so adding a command to the table does not change the answer
// here: its code must also be entered in the list for its value words to keep their case. For
// instance 1150 ("read yaml") is listed and gives true, while 1080 ("set solver"), which takes
// option words but no value, is not and gives false. The function reads only constant data, so it
// has no state to set up and can be called at any time, from several threads at once.
bool TARQ_command_keeps_value_case(int32_t id) {
  // A plain scan from front to back. The codes happen to be listed in ascending order, but nothing
  // here relies on it, so a new code may be put anywhere in the list without changing a result.
  // The list holds two dozen integers, which keeps a full pass cheap even when the code is absent.
  for (const int32_t command : kCaseKeepingCommands) {
    // The first match settles the answer, so a code entered twice would do no harm. With `id` 1014
    // ("log file") the loop passes 1001, 1007 and 1012 and returns at the fourth entry.
    if (command == id) return true;
  }
  // Reached only after the whole list has been compared. Not being listed is the one condition for
  // false, so an `id` that belongs to no command at all, such as 0 or a negative number, gets the
  // same answer as a known command like 1003 ("start sim"). A caller therefore cannot use false as
  // a sign that the command is unknown, and has to look for the row in `command_table_rows()` to
  // find that out.
  return false;
}

// The array converts to a span that carries its length, so rows can be added or removed without
// updating a count. The span owns nothing, yet it can be kept for the whole run: the array has
// static storage and the text of each row is a string literal. As the array is
// constant-initialized, the rows are also complete for code that runs during the static
// initialization of other files. The rows follow registration order and not code order (1050 comes
// first, then 1012), so a row must be found by a linear search such as `find_command_row`, which
// takes the first row with the code, and never by using a code as an index.
std::span<const CommandTableRow> command_table_rows() { return kCommandRows; }
// Gives the same kind of lasting, read-only view over the option codes, and is the way for code
// outside this file to reach them, since the array is in an unnamed namespace. Row order matters
// to a search by code. Code 70 stands first at "gen" and then at "generator", so a front-to-back
// search for 70 stops at "gen". That suits "return simres", which takes "gen", but for "save
// tables" or "return tarqsimres", which take "generator", the word has to be picked through the
// command's own options. A search by word has no such ambiguity, because each word has a single
// row.
std::span<const OptionCodeRow> option_code_rows() { return kOptionCodes; }
