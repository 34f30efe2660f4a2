/*
 * Resolves device paths to host paths inside the root by walking them one component at a time.
 * Pending components are taken from a queue, and each symbolic link met is read and its target's
 * components are pushed to the front of that queue. Only components that are not links are kept,
 * so the returned path never passes through a link.
 */
#include "device/file_system.h"

#include <deque>
#include <string>
#include <system_error>
#include <vector>

namespace sim {

namespace fs = std::filesystem;

namespace {
constexpr int kMaxLinks = 40; // as the platform's path resolution allows

// Splits a path on '/' into its components, "." and empty ones dropped.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    std::size_t i = 0;
    // Runs up to i == size so that the last component, after the final slash or with no slash at
    // all, is taken; "a//b/./c" gives a, b, c.
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos)
            j = path.size();
        std::string_view part = path.substr(i, j - i);
        if (!part.empty() && part != ".")
            out.emplace_back(part);
        i = j + 1;
    }
    return out;
}
} // namespace

FileSystemRoot::FileSystemRoot(const fs::path& root) : root_(fs::canonical(fs::absolute(root))) {}

fs::path FileSystemRoot::hostPath(std::string_view devicePath) const {
    if (auto nul = devicePath.find('\0'); nul != std::string_view::npos)
        devicePath = devicePath.substr(0, nul);
    std::vector<std::string> resolved; // components below the root, none a symbolic link
    std::deque<std::string> pending;
    for (auto& c : components(devicePath))
        pending.push_back(std::move(c));
    int links = 0;
    fs::path current = root_;
    // Keeps current equal to the root joined with the kept components after one is dropped or all
    // are cleared.
    auto rebuild = [&] {
        current = root_;
        for (const auto& c : resolved)
            current /= c;
    };
    while (!pending.empty()) {
        std::string c = std::move(pending.front());
        pending.pop_front();
        // Links met earlier were already replaced by their targets, so ".." leaves the folder a
        // link led to. At the root it is dropped, so "/../etc" is "/etc".
        if (c == "..") {
            if (!resolved.empty()) {
                resolved.pop_back();
                rebuild();
            }
            continue;
        }
        fs::path candidate = current / c;
        std::error_code ec;
        // symlink_status does not follow the link; an error, such as a missing item, leaves the
        // name a plain component.
        if (fs::is_symlink(fs::symlink_status(candidate, ec))) {
            // More than 40 links in one path, as a loop gives, maps to a fixed path below the
            // root's hidden folder instead of failing.
            if (++links > kMaxLinks)
                return root_ / ".brimolt" / "unresolvable";
            fs::path target = fs::read_symlink(candidate, ec);
            // A link whose target cannot be read is kept as a plain component.
            if (!ec) {
                std::string text = target.string();
                if (!text.empty() && text.front() == '/') {
                    resolved.clear();
                    rebuild();
                }
                auto parts = components(text);
                // The target's components go before the rest of the path, so "a/l/b" with l ->
                // "x/y" continues as a/x/y/b. A relative target starts from the link's folder
                // because resolved still holds it.
                pending.insert(pending.begin(), parts.begin(), parts.end());
                continue;
            }
        }
        resolved.push_back(std::move(c));
        current = std::move(candidate);
    }
    return current;
}

} // namespace sim
