// A plant's discharge over time windows, as program columns that ramping
// rows can bound: the average, the least and the largest discharge over a
// rolling window of W minutes that ends where step t begins, and over each
// period of a grid of periods of L minutes laid from an offset O. The plant's
// discharge in a step is the sum of its "Generator sum discharge" columns;
// before the horizon it comes from the plant's discharge history, which is
// left out where the plant has none.
//
// Periods: the first ends at minute O when O > 0, else at L; every later one
// L minutes after the one before. Flow of the horizon before the first end
// belongs to period 0; when 0 < O < L, period 0 began L - O minutes before
// the horizon and that part comes from the history. Every average divides by
// L. A step is divided at one period end at most.
//
// W and L must be positive (TarqCoreException naming the plant otherwise).
#pragma once

class tarq_plant;
class tarq_sys;

// "Plant average rolling discharge" column and row (t, s, W, p).
void TARQ_plant_rolling_discharge_average_rows(tarq_sys* sys, const tarq_plant* plant, int t, int s, int W);
// "Plant min/max rolling discharge" columns (t, s, W, p), their rows per
// step k of the window (t, s, W, k, p) and the historic rows (t, s, W, p).
void TARQ_plant_rolling_discharge_limit_rows(tarq_sys* sys, const tarq_plant* plant, int t, int s, int W);
// "Plant average period discharge" column and row (n, s, L, O, p) of every
// period n of the horizon.
void TARQ_plant_period_discharge_average_rows(tarq_sys* sys, const tarq_plant* plant, int s, int L, int O);
// "Plant min/max period discharge" columns (n, s, L, O, p), their rows per
// step k touching period n (n, s, L, O, k, p) and the historic rows of
// period 0 (s, L, O, p).
void TARQ_plant_period_discharge_limit_rows(tarq_sys* sys, const tarq_plant* plant, int s, int L, int O);
