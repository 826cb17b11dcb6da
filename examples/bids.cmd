# One optimisation of the three price scenarios; the bid group's bid matrix
# (one row per hour, one column per scenario price) goes to
# unreduced_group_Bids_bid_matrix.txt, the plant's to
# unreduced_Plant_bid_matrix.txt.
start sim 1
print bid_matrix
# The plant's best-profit curves of hours 0 to 23 from the plan found: per
# plant mc_Plant.xml (the marginal costs of its unit combinations) and
# bp_Plant.xml (its best-profit curve), then the bid matrix made from those
# curves, kept on the bid group as best_profit_bid_matrix.
create bp_curves 0 23
print bp_curves 0 23
print bp_bid_matrix 0 23
print yaml bids_results.yaml /output_only
