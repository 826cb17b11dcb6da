// The system's reasons that follow message 3460 on the console when a file
// cannot be written: a folder that does not exist, and a full disk (a name
// linked to /dev/full).
#pragma once

namespace tarq_test {

inline constexpr const char* kMissingFolderReason = "No such file or directory";
inline constexpr const char* kFullDiskReason = "No space left on device";

}  // namespace tarq_test
