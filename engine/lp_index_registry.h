// LP index registry. Least form; completed with the LP index registry.
#pragma once

class tarq_sys;
class LpIndexRegistry {};
