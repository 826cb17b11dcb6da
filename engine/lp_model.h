// The "lp_model" object. Least form; completed with the lp_model object.
#pragma once

class tarq_lp_model;
