// A controllable link between two busbars: the optimisation decides its
// flow. The from-busbar is set by the busbar's connect, the to-busbar by the
// line's own (line_connect.cpp); its LP terms are built by dc_line_lp.cpp.
#pragma once

#include <memory>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class tarq_busbar;

class tarq_dc_line : public CoreObject {
 public:
  using CoreObject::CoreObject;
  std::string_view type_name() const override { return "dc_line"; }
  // Takes a busbar as its to-end and joins its incoming lines; refuses
  // every other type.
  bool connect(ObjectRelation& relation) override;

  int index = 0;  // position in its kind's list at creation
  tarq_busbar* from_busbar = nullptr;  // the busbar whose connect made this line outgoing; not owned
  tarq_busbar* to_busbar = nullptr;    // the busbar this line enters; not owned
  std::unique_ptr<TimeSeries> max_forward_flow;         // MW
  std::unique_ptr<TimeSeries> max_backward_flow;        // MW

  // Attribute values, in catalogue order.
  int                         n_loss_segments{};
  double                      loss_constant{};
  double                      loss_factor_linear{};
  double                      loss_factor_quadratic{};
  std::unique_ptr<TimeSeries> flow;                     // output, MW
  std::unique_ptr<TimeSeries> forward_loss;             // output, MW
  std::unique_ptr<TimeSeries> backward_loss;            // output, MW
};
