// Input files of the line reader. Least form; completed with the line reader.
#pragma once

struct InputFileRecord;
