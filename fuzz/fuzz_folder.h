#pragma once
// One temporary folder per fuzzing process, for the targets that save
// through the real writer; removed when the process ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pondrel::fuzz {

inline std::string FolderPath(const std::string& name) {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pondrel_fuzz_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern;
    }();
    return folder + "/" + name;
}

}  // namespace pondrel::fuzz
