#pragma once
// A vdir: a folder of vCard files, one card per ".vcf" file, as vdirsyncer
// and khard keep it. Files are read as they are and written whole, each
// through the atomic file layer, never through a link.

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"

namespace quorva::exchange {

struct VdirFile {
    std::string name;  // the file name inside the folder
    std::string bytes;
    std::uint64_t hash = 0;  // of the bytes
};

// The ".vcf" files of `directory` that are regular files (no links, no
// hidden files), sorted by name.
std::error_code readVdir(const std::string& directory, std::vector<VdirFile>& files);
// Each whole file is in place at once; its syncs (and the folder's) are left
// to `syncs`, so that many files cost one folder sync.
std::error_code writeVdirFile(const std::string& directory, const std::string& name, const std::string& bytes,
                              PendingSyncs& syncs);
std::error_code removeVdirFile(const std::string& directory, const std::string& name, PendingSyncs& syncs);

}  // namespace quorva::exchange
