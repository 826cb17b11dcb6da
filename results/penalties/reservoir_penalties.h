// The penalties of one reservoir in one scenario's solution: endpoint and
// volume penalties (when "rsv_penalty_flag" is set), tactical penalties, and
// the reports of broken volume and level limits.
#pragma once

class ResultPass;
class tarq_reservoir;

// Fills the reservoir's penalty series for the scenario and adds what it
// finds to the pass's reservoir counts; prints message 3338 for broken
// maximum and minimum limits.
void TARQ_reservoir_penalty_results(ResultPass& pass, tarq_reservoir& reservoir);
