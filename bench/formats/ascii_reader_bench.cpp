// Reading a large ASCII model: 200 reservoirs, each with an hourly inflow
// series over a year, read by the command "read model" from a file and as
// host text. The argument is the number of points per series (a year of
// hours, and half of it), so that the time per point shows. The same model
// with maximum volumes instead compares the section form with the attribute
// form. "print ascii" and "save case" write the model of a year of hours back.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/time/time_routines.h"
#include "include/tarq_lib_interface.h"

namespace {

constexpr int kReservoirs = 200;

// How each reservoir's series is written: as an attribute line ("inflow"), or
// in the section form with a max_constr block, or as the attribute
// "max_vol_constr" that the section form fills.
enum class SeriesForm { kInflow, kSectionMaxConstraint, kAttributeMaxConstraint };

std::string reservoir_text(const std::string& name, SeriesForm form) {
  switch (form) {
    case SeriesForm::kInflow: return "RESERVOIR max_vol " + name + "\n100\nRESERVOIR inflow " + name + "\n";
    case SeriesForm::kSectionMaxConstraint:
      return "RESERVOIR attributes " + name + "\n1 1 0 100 90 100\nRESERVOIR max_constr " + name + "\n";
    case SeriesForm::kAttributeMaxConstraint:
      return "RESERVOIR max_vol " + name + "\n100\nRESERVOIR max_vol_constr " + name + "\n";
  }
  return {};
}

std::string large_model(int points, SeriesForm form = SeriesForm::kInflow) {
  std::string text =
      "OPTIMIZATION time\n20240101000000000 20250101000000000 HOUR\n"
      "OPTIMIZATION time_resolution\n0 0 20240101000000000 HOUR 0 -1 HOUR 1\n20240101000000000 1\n";
  char time[TIME_TEXT_BUFFER_SIZE + 2] = {};
  std::string series;
  for (int i = 0; i < points; ++i) {
    TIME_timeadd("20240101000000000", time, 4, i);
    series += time;
    series += ' ';
    series += std::to_string(10 + i % 17);
    series += '\n';
  }
  const std::string unit = form == SeriesForm::kInflow ? "M3/S" : "MM3";
  for (int r = 0; r < kReservoirs; ++r) {
    text += reservoir_text("Lake" + std::to_string(r), form);
    text += "0 0 20240101000000000 HOUR 0 -1 " + unit + " " + std::to_string(points) + "\n" + series;
  }
  return text;
}

void BM_ReadModelCommand(benchmark::State& state) {
  // A name relative to the working folder: a command word that begins with
  // '/' would be an option.
  const std::string path = "tarq_bench_large.ascii";
  {
    std::FILE* file = std::fopen(path.c_str(), "w");
    const std::string text = large_model(static_cast<int>(state.range(0)));
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  const std::string command = "read model " + path;
  for (auto _ : state) {
    state.PauseTiming();
    TarqSystem* lib = TarqInit(true, true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(TarqExecuteCommand(lib, command.c_str()));
    state.PauseTiming();
    TarqFree(lib);
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * kReservoirs * state.range(0));
}
BENCHMARK(BM_ReadModelCommand)->Arg(8760)->Arg(4380)->Unit(benchmark::kMillisecond);

// Times only the read of the model text by the host interface: each
// iteration gets a fresh handle, made and freed outside the timing.
void time_host_reads(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    state.PauseTiming();
    TarqSystem* lib = TarqInit(true, true);
    TarqSetAsciiFileString(lib, text.c_str());
    state.ResumeTiming();
    benchmark::DoNotOptimize(TarqReadAsciiStringFile(lib));
    state.PauseTiming();
    TarqFree(lib);
    state.ResumeTiming();
  }
}

void BM_ReadHostText(benchmark::State& state) {
  const std::string text = large_model(static_cast<int>(state.range(0)));
  time_host_reads(state, text);
  state.SetItemsProcessed(state.iterations() * kReservoirs * state.range(0));
}
BENCHMARK(BM_ReadHostText)->Arg(8760)->Arg(4380)->Unit(benchmark::kMillisecond);


// The section form against the attribute form of the same model: 200
// reservoirs, each with a year of hourly maximum volumes.
void BM_ReadMaxConstraintForm(benchmark::State& state) {
  const auto form = static_cast<SeriesForm>(state.range(0));
  const std::string text = large_model(8760, form);
  time_host_reads(state, text);
  state.SetLabel(form == SeriesForm::kSectionMaxConstraint ? "section form" : "attribute form");
  state.SetItemsProcessed(state.iterations() * kReservoirs * 8760);
}
BENCHMARK(BM_ReadMaxConstraintForm)
    ->Arg(static_cast<int>(SeriesForm::kSectionMaxConstraint))
    ->Arg(static_cast<int>(SeriesForm::kAttributeMaxConstraint))
    ->Unit(benchmark::kMillisecond);

// Writes the model of 200 reservoirs, each series of `points` hourly values,
// with the command into the file, once per iteration.
void run_write_command(benchmark::State& state, const std::string& command, const std::string& path) {
  const std::string text = large_model(static_cast<int>(state.range(0)));
  TarqSystem* lib = TarqInit(true, true);
  TarqSetAsciiFileString(lib, text.c_str());
  TarqReadAsciiStringFile(lib);
  const std::string line = command + " " + path;
  for (auto _ : state) benchmark::DoNotOptimize(TarqExecuteCommand(lib, line.c_str()));
  TarqFree(lib);
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * kReservoirs * state.range(0));
}

// The attribute form through the attribute writer into one file.
void BM_PrintAsciiCommand(benchmark::State& state) {
  run_write_command(state, "print ascii /input_only", "tarq_bench_written.ascii");
}
BENCHMARK(BM_PrintAsciiCommand)->Arg(8760)->Arg(4380)->Unit(benchmark::kMillisecond);

// The section form: settings, reservoir sections, connections, start state.
void BM_SaveCaseCommand(benchmark::State& state) { run_write_command(state, "save case", "tarq_bench_case.dat"); }
BENCHMARK(BM_SaveCaseCommand)->Arg(8760)->Arg(4380)->Unit(benchmark::kMillisecond);

}  // namespace
