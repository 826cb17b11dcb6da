// LP matrix store. Least form; completed with the LP matrix store.
#pragma once

class LpMatrix {};
