// Contracts of a system: lookup and creation by name, and the LP terms of
// every contract in a scenario (contract_lp.cpp). A contract's connect is in
// contract_connect.cpp.
#pragma once

#include <string_view>

class tarq_contract;
class tarq_sys;
struct LpBuildCall;

// The contract of that name (exact comparison), or null.
tarq_contract* TARQ_contract_find(const tarq_sys* system, std::string_view name);
// The contract of that name; when there is none a new one, with index =
// the length of the contract list, no initial trade (1e40), registered with
// the system's handle when it has one and appended to the list.
tarq_contract* TARQ_contract_create(tarq_sys* system, std::string_view name);

// Every contract (list order) in scenario call.scenario: per contract the
// trade terms of every step, then its minimum and maximum trade rows, then
// its ramping rows. Throws TarqCoreException for a trade curve whose
// volumes decrease, and for limit or ramping rows of a contract without a
// trade curve.
int TARQ_contracts_build_lp(const LpBuildCall& call);
