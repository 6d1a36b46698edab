/*
 * Gives a test its own directory for as long as a TempDir object lives, with helpers that write
 * and read whole files byte for byte.
 */
#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace TestSupport {

class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "sc-platform-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so it needs a writable string; on failure
        // path stays empty.
        if (char* made = mkdtemp(templ.data())) path = made;
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    // Two owners of one path would have the first destructor delete the directory under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }

private:
    std::string path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace TestSupport
