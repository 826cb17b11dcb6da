// MultiObjectRestriction: a restriction over several objects. Least form;
// completed with the multi-object restrictions.
#pragma once

struct MultiObjectRestriction {};
