// NetworkAreaTable: the production areas of models written before busbars,
// with their loads. Least form; completed with the busbar and area balance.
#pragma once

struct NetworkAreaTable {};
