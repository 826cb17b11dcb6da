# Three iterations in the full description, then two in the incremental
# description at the heads found, of the three price scenarios; the bid
# group's bid matrix (one row per hour, one column per scenario price) goes
# to unreduced_group_Bids_bid_matrix.txt.
start sim 3
set code /incremental
start sim 2
print bid_matrix
# The plant's best-profit curves of hours 0 to 23 from the plan found, one
# set per scenario (the model keeps the last scenario's): mc_Plant_000N.xml
# holds the marginal costs of its unit combinations, bp_Plant_000N.xml its
# best-profit curve. Then the bid matrix made from the kept curves, stored
# on the bid group as best_profit_bid_matrix and written with the results.
create bp_curves 0 23
print bp_curves 0 23
print bp_bid_matrix 0 23
print yaml bids_results.yaml /output_only
