// Bid steps whose scenarios share their decisions. A bid curve places each
// scenario's plan at that scenario's price; where the coupled program makes
// the scenarios' plans one (a common scenario, the common-decision period),
// the curve offers one volume at every price, below the plant's cost as
// well as above it, which a trader must not send as a bid.
#pragma once

class tarq_bid_group;
class tarq_sys;

// Reports, on the console and in the log (message 3336), the bid steps of
// the group at which some scenario shares another's decisions, naming the
// group and the steps; once for each such finding, not at every iteration.
// Nothing for a group without a bid period or with fewer than two
// scenarios. Returns the message kind, or 0.
int bid_group_report_shared_steps(tarq_sys* system, const tarq_bid_group& group);
