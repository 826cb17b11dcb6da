// Layout of the records shared with the solver plug-ins: the plug-in is built
// from the same header, so a reordered member silently breaks it.
#include "core/settings/solver_records.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Pins down where the members of the shared records lie in memory. MessageServices is checked as a
// plain row of pointer-sized slots, while SolverHolder and LpProblemData are given as tables of
// members that expect_layout walks through. The order is checked on every platform, the exact
// offsets only on the one the reference numbers belong to. The last test looks at the starting
// values instead of the layout.
TEST(SolverRecords, MessageServicesSlotsInOrder) {
  const std::vector<std::size_t> offsets{
      offsetof(MessageServices, print_mess),    offsetof(MessageServices, worst_status),
      offsetof(MessageServices, set_sever_code), offsetof(MessageServices, set_mess),
      offsetof(MessageServices, flush),         offsetof(MessageServices, add_model_file)};
  // With 8-byte pointers set_mess, slot 3, must lie at 24. Swapping two entries of the same type
  // would still compile, and calls would reach the wrong function.
  for (std::size_t slot = 0; slot < offsets.size(); ++slot) {
    EXPECT_EQ(offsets[slot], slot * sizeof(void*)) << "slot " << slot;
  }
  // Catches a member added at the end, which the offsets above would not show.
  EXPECT_EQ(sizeof(MessageServices), 6 * sizeof(void*));
}

// The offsets of the reference layout (64-bit, libstdc++): one row per member.
struct FieldOffset {
  const char* name;
  // The offset in this build.
  std::size_t actual;
  // The offset on the reference platform, compared only there.
  std::size_t reference;
};

// Takes the name and the offset from the same member, so a failure message cannot name a different
// one.
#define FIELD(T, m, ref) FieldOffset{#m, offsetof(T, m), ref}

// The rows must be listed in declaration order. A member without a row goes unnoticed if it moves
// none of the others, so a new member needs a row of its own.
void expect_layout(const std::vector<FieldOffset>& fields) {
  for (std::size_t i = 1; i < fields.size(); ++i) {
    // Strictly less, so two rows for the same member fail too.
    EXPECT_LT(fields[i - 1].actual, fields[i].actual) << fields[i].name << " is out of order";
  }
#if defined(__x86_64__) && defined(__GLIBCXX__)
  // Exact offsets depend on the library's type sizes: in 64-bit libstdc++ a string normally takes
  // 32 bytes and a vector 24, and other libraries may differ.
  for (const FieldOffset& f : fields) EXPECT_EQ(f.actual, f.reference) << f.name;
#endif
}

// The step to the next row shows the room a member takes, padding included: conflict_rows goes
// from 64 to 88, so 24 bytes, and conflict_row_count fills the 8 bytes before it.
TEST(SolverRecords, SolverHolderMembersInOrder) {
  // clang-format off
  expect_layout({
      FIELD(SolverHolder, problem,                 0),
      FIELD(SolverHolder, environment,             8),
      FIELD(SolverHolder, results_channel,        16),
      FIELD(SolverHolder, warning_channel,        24),
      FIELD(SolverHolder, error_channel,          32),
      FIELD(SolverHolder, log_channel,            40),
      FIELD(SolverHolder, log_file,               48),
      FIELD(SolverHolder, conflict_row_count,     56),
      FIELD(SolverHolder, conflict_rows,          64),
      FIELD(SolverHolder, conflict_row_states,    88),
      FIELD(SolverHolder, conflict_column_count, 112),
      FIELD(SolverHolder, conflict_columns,      120),
      FIELD(SolverHolder, conflict_column_states, 144),
  });
  // clang-format on
}

// The steps are 4 bytes from solver_status to iteration_limit_default, and 24 bytes for members
// such as rhs and senses. Inserting a member usually moves the rows after it, so their numbers
// change together, and a plug-in built with the former layout no longer fits.
TEST(SolverRecords, LpProblemDataMembersInOrder) {
  // clang-format off
  expect_layout({
      FIELD(LpProblemData, problem_name,              0),
      FIELD(LpProblemData, text_buffer,              32),
      FIELD(LpProblemData, solver_status,            64),
      FIELD(LpProblemData, iteration_limit_min,      68),
      FIELD(LpProblemData, iteration_limit_max,      72),
      FIELD(LpProblemData, iteration_limit_default,  76),
      FIELD(LpProblemData, column_first_element,     80),
      FIELD(LpProblemData, next_element,            104),
      FIELD(LpProblemData, column_count,            128),
      FIELD(LpProblemData, row_count,               132),
      FIELD(LpProblemData, column_slots,            136),
      FIELD(LpProblemData, element_room,            140),
      FIELD(LpProblemData, objective_sense,         144),
      FIELD(LpProblemData, objective,               152),
      FIELD(LpProblemData, rhs,                     176),
      FIELD(LpProblemData, senses,                  200),
      FIELD(LpProblemData, column_starts,           224),
      FIELD(LpProblemData, column_counts,           248),
      FIELD(LpProblemData, element_rows,            272),
      FIELD(LpProblemData, element_values,          296),
      FIELD(LpProblemData, lower_bounds,            320),
      FIELD(LpProblemData, upper_bounds,            344),
      FIELD(LpProblemData, ranges,                  368),
      FIELD(LpProblemData, column_names,            392),
      FIELD(LpProblemData, column_name_pointers,    416),
      FIELD(LpProblemData, row_names,               440),
      FIELD(LpProblemData, row_name_pointers,       464),
      FIELD(LpProblemData, column_types,            488),
      FIELD(LpProblemData, column_basis,            512),
      FIELD(LpProblemData, row_basis,               536),
      FIELD(LpProblemData, has_mip,                 560),
      FIELD(LpProblemData, sos_count,               564),
      FIELD(LpProblemData, sos_member_count,        568),
      FIELD(LpProblemData, sos_starts,              576),
      FIELD(LpProblemData, sos_members,             600),
      FIELD(LpProblemData, sos_weights,             624),
      FIELD(LpProblemData, solution,                648),
      FIELD(LpProblemData, duals,                   672),
      FIELD(LpProblemData, objective_value,         696),
  });
  // clang-format on
}

TEST(SolverRecords, NewRecordsAreEmpty) {
  // Being const without an initializer, this compiles only while the record sets its plain members
  // itself or has its own constructor.
  const LpProblemData problem;
  EXPECT_TRUE(problem.problem_name.empty());
  EXPECT_TRUE(problem.text_buffer.empty());
  EXPECT_EQ(problem.solver_status, 0);
  EXPECT_FALSE(problem.has_mip);
  const SolverHolder holder;
  EXPECT_EQ(holder.environment, nullptr);
  EXPECT_EQ(holder.conflict_row_count, 0);
}

}  // namespace
