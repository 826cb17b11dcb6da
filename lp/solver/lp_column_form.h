// The column form of the program handed to the solver plug-in, and the
// listing of an infeasibility conflict the plug-in found.
//
// The matrix store holds the program row by row with every coefficient
// chained into its row and its column (newest first); the plug-in wants the
// coefficients column by column in the order they were added, with a name
// for every column and row, a start basis and the special ordered sets.
#pragma once

#include <string_view>

class LpIndexRegistry;
class LpMatrix;
class tarq_sys;
struct LpProblemData;

// Fills every field of `problem` from the store: counts, costs, bounds,
// right-hand sides, ranges, senses, the column form, the start basis, names,
// types (with MIP only) and the special ordered sets; solution and duals are
// zeroed. Column names are the kind's short name and the column number + 1
// ("rsv1"); row names "C<number + 1>" live on from call to call and are only
// cut or extended.
void TARQ_build_lp_problem(LpProblemData& problem, std::string_view problem_name, const LpMatrix& matrix,
                           const LpIndexRegistry& registry);

// Empties the conflict lists of the solver holder and sizes them for the
// program in the store (rows and columns, all zero) before a plug-in call.
void TARQ_reset_solver_conflict(tarq_sys* system);

// Prints the conflict rows and columns the plug-in recorded (message 1070,
// 1073 beyond 50 of either, then one 1071 per row and 1072 per column with
// its name and description). A number outside the catalogue ends the report.
void TARQ_report_infeasibility(tarq_sys* system);
