#include "atomic_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace pondrel {

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) {
    return err != 0 ? std::string(std::strerror(err)) : std::string("the writing stopped part-way");
}

// A name beside the target that no other writer of this process uses.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        std::ostringstream name;
        name << path << ".tmp" << (stamp % 1000000) << '-' << counter++;
        std::error_code ec;
        if (!fs::exists(name.str(), ec)) return name.str();
    }
}

}  // namespace

FileResult ReplaceFileAtomically(const std::string& path, const std::string& content) {
    return ReplaceFileAtomically(path, [&content](std::ostream& out) {
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    });
}

FileResult ReplaceFileAtomically(const std::string& path,
                                 const std::function<void(std::ostream&)>& write) {
    std::error_code ignored;
    // A write-protected file stays protected, although a rename could replace it.
    const fs::file_status old = fs::status(path, ignored);
    if (fs::exists(old)) {
        errno = 0;
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        if (!probe.is_open()) {
            const int err = errno;
            return FileResult::Failure("Could not write " + path + ": " + Reason(err) + ".");
        }
    }
    const std::string temp = TemporaryName(path);
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        const int err = errno;
        return FileResult::Failure("Could not write " + path + ": " + Reason(err) + ".");
    }
    errno = 0;
    write(out);
    out.flush();
    int err = errno;
    const bool writtenOk = !out.fail();
    out.close();
    if (!writtenOk || out.fail()) {
        if (err == 0) err = errno;
        fs::remove(temp, ignored);
        return FileResult::Failure("Could not write " + path + ": " + Reason(err) + ".");
    }
    std::error_code ec;
    if (fs::exists(old)) fs::permissions(temp, old.permissions(), ignored);
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ignored);
        return FileResult::Failure("Could not replace " + path + ": " + ec.message() + ".");
    }
    return FileResult::Success();
}

FileResult ReadWholeFile(const std::string& path, std::string& content) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return FileResult::Failure("The file " + path + " could not be opened: " +
                                   std::strerror(EISDIR) + ".");
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        const int err = errno != 0 ? errno : ENOENT;
        return FileResult::Failure("The file " + path + " could not be opened: " +
                                   std::strerror(err) + ".");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        const int err = errno;
        return FileResult::Failure("The file " + path + " could not be read: " + Reason(err) +
                                   ".");
    }
    content = buffer.str();
    return FileResult::Success();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    std::string tail = name;
    while (!tail.empty() && tail.front() == '/') tail.erase(0, 1);
    if (folder.back() == '/') return folder + tail;
    return folder + "/" + tail;
}

}  // namespace pondrel
