#pragma once
// JSON data read without exceptions escaping. Every read is typed and checked: a value of the wrong
// type logs an error that names the file and the path of the bad value ("assets/x.json: /items/3/price:
// expected a number") and answers the caller's default.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Folder that asset paths are relative to (SC_ASSETS_DIR, --assets-dir, or the source tree's assets/).
const std::string& AssetRoot();
void SetAssetRoot(std::string root);
std::string AssetPath(std::string_view relative);

class JsonValue {
public:
    JsonValue() = default;

    bool Exists() const { return node != nullptr; }
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsNumber() const;
    bool IsInteger() const;
    bool IsString() const;
    bool IsBool() const;

    // A missing member or index gives a value that does not exist (reads answer their defaults).
    JsonValue operator[](std::string_view key) const;
    JsonValue operator[](size_t index) const;
    JsonValue At(size_t index) const { return (*this)[index]; }
    bool Has(std::string_view key) const { return (*this)[key].Exists(); }
    size_t Size() const;                    // elements of an array or members of an object; else 0
    std::vector<std::string> Keys() const;  // members of an object, in document order

    // Optional reads: missing gives the default silently; a wrong type logs an error.
    float Float(float fallback = 0.0f) const;
    double Double(double fallback = 0.0) const;
    int Int(int fallback = 0) const;
    int64_t Int64(int64_t fallback = 0) const;
    bool Bool(bool fallback = false) const;
    std::string String(std::string fallback = {}) const;

    // Required reads: false (and an error) when missing or of the wrong type; out is left unchanged.
    bool Read(float& out) const;
    bool Read(double& out) const;
    bool Read(int& out) const;
    bool Read(bool& out) const;
    bool Read(std::string& out) const;

    const std::string& Path() const { return path; }  // JSON pointer, "" for the root
    std::string File() const;
    std::string Dump() const;  // compact text of this value

    // Logs "<file>: <path>: <message>" as an error and counts it on the document.
    void ReportError(std::string_view message) const;

private:
    friend class JsonDocument;
    struct Doc;
    JsonValue(std::shared_ptr<const Doc> d, const void* n, std::string p)
        : doc(std::move(d)), node(n), path(std::move(p)) {}
    std::shared_ptr<const Doc> doc;
    const void* node = nullptr;
    std::string path;
};

// An array of records, one helper for every catalogue: each element goes to `read(element, record)`,
// which fills a fresh T and answers whether it is well formed (reporting what is not); well-formed
// records are appended to `out` in document order. A missing array gives no records silently unless
// `required`; a value that is not an array is reported as `expected`. Answers the records added.
template <class T, class ReadFn>
size_t ReadRecords(const JsonValue& list, std::vector<T>& out, ReadFn&& read, bool required = false,
                   std::string_view expected = "expected an array") {
    if (!list.Exists() && !required) return 0;
    if (!list.IsArray()) {
        list.ReportError(expected);
        return 0;
    }
    size_t added = 0;
    for (size_t i = 0; i < list.Size(); ++i) {
        T record{};
        if (!read(list[i], record)) continue;
        out.push_back(std::move(record));
        ++added;
    }
    return added;
}

class JsonDocument {
public:
    static constexpr size_t DefaultMaxBytes = 16u << 20;
    // Arrays and objects nested deeper than this refuse the document (no asset comes near it).
    static constexpr size_t MaxDepth = 512;

    // Never throws; a failure is logged (unless quiet) and leaves !Ok() with Error() set.
    static JsonDocument Parse(std::string_view text, std::string sourceName, size_t maxBytes = DefaultMaxBytes,
                              bool quiet = false);
    static JsonDocument LoadFile(const std::string& path, size_t maxBytes = DefaultMaxBytes);
    static JsonDocument LoadAsset(std::string_view relative, size_t maxBytes = DefaultMaxBytes);

    bool Ok() const { return ok; }
    const std::string& Error() const { return error; }
    const std::string& Source() const { return source; }
    JsonValue Root() const;
    // Errors reported by reads on this document so far (validation uses it).
    int ReadErrors() const;

private:
    std::shared_ptr<JsonValue::Doc> doc;
    bool ok = false;
    std::string error;
    std::string source;
};

}  // namespace Engine
