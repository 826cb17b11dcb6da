// The record-link rules by pair of kinds, for the object classes' connect
// operations (the rules themselves are in record_links.cpp).
#pragma once

struct ObjectRecord;

// Links two records by the rule of their pair of kinds as a standard link
// (the plain link for a pair without a rule), printing nothing. False when a
// record is null or a side has no room; then neither record changes.
bool TARQ_link_by_rule(ObjectRecord* from, ObjectRecord* to);
