// Serves a folder of static files on the loopback interface, under a path prefix:
//   catalogue_server --root DIR [--prefix /some/prefix/] [--port N] [--placeholder ORIGIN]
// Without --port (or with --port 0) it listens on a free port. Once it accepts connections it
// prints one line, "listening on http://127.0.0.1:PORT/some/prefix/", the base address to use.
// In the JSON files it serves, every address whose origin is the placeholder origin (by default
// https://catalogue.example.invalid, the origin the sample catalogue is written with) is served
// with the server's own origin instead, so the files on disk name no host or port.
#include <httplib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

std::string contentType(const fs::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".webp") return "image/webp";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".gif") return "image/gif";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    return "application/octet-stream";
}

bool within(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (r->empty()) continue;  // a trailing separator
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

// The file under `root` that the decoded request path `rel` names, if it is a regular file
// inside the root (no "..", no absolute path, no symbolic link leading out of it).
std::optional<fs::path> resolve(const fs::path& root, std::string_view rel) {
    if (rel.find('\0') != std::string_view::npos || rel.find('\\') != std::string_view::npos) return {};
    fs::path relative;
    size_t start = 0;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string_view::npos) end = rel.size();
        const std::string_view part = rel.substr(start, end - start);
        if (part == "..") return {};
        if (!part.empty() && part != ".") relative /= std::string(part);
        start = end + 1;
    }
    if (relative.empty()) return {};
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(root / relative, ec);
    if (ec || !within(root, full)) return {};
    if (!fs::is_regular_file(full, ec) || ec) return {};
    return full;
}

int usage() {
    std::cerr << "usage: catalogue_server --root DIR [--prefix /path/] [--port N] [--placeholder ORIGIN]\n";
    return 2;
}

// `text` with each occurrence of the origin `from` that ends there (followed by "/", a quote
// or nothing) replaced by `to`.
std::string replaceOrigin(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        const size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        const size_t end = at + from.size();
        const bool boundary = end == text.size() || text[end] == '/' || text[end] == '"';
        out.append(text.substr(start, at - start));
        out.append(boundary ? to : from);
        start = end;
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string rootArg;
    std::string prefix = "/";
    std::string placeholder = "https://catalogue.example.invalid";
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--root") {
            rootArg = value;
        } else if (arg == "--port") {
            char* end = nullptr;
            const long p = std::strtol(value.c_str(), &end, 10);
            if (!end || *end || p < 0 || p > 65535) return usage();
            port = static_cast<int>(p);
        } else if (arg == "--prefix") {
            prefix = value;
        } else if (arg == "--placeholder") {
            placeholder = value;
        } else {
            return usage();
        }
    }
    if (rootArg.empty()) return usage();
    if (prefix.empty() || prefix.front() != '/') prefix.insert(prefix.begin(), '/');
    if (prefix.back() != '/') prefix.push_back('/');

    std::error_code ec;
    const fs::path root = fs::canonical(rootArg, ec);
    if (ec || !fs::is_directory(root)) {
        std::cerr << "catalogue_server: not a folder: " << rootArg << "\n";
        return 1;
    }

    httplib::Server server;
    std::string origin;  // set once bound, before the first request is accepted
    server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string& path = req.path;  // already percent-decoded
        if (path.compare(0, prefix.size(), prefix) != 0) {
            res.status = 404;
            res.set_content("Not Found\n", "text/plain");
            return;
        }
        const auto file = resolve(root, std::string_view(path).substr(prefix.size()));
        if (!file) {
            res.status = 404;
            res.set_content("Not Found\n", "text/plain");
            return;
        }
        std::ifstream in(*file, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            res.status = 500;
            res.set_content("Read error\n", "text/plain");
            return;
        }
        const std::string type = contentType(*file);
        if (type == "application/json" && !placeholder.empty()) body = replaceOrigin(body, placeholder, origin);
        res.set_header("Content-Type", type);
        res.body = std::move(body);
    });

    int bound = port;
    if (port == 0) {
        bound = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        bound = -1;
    }
    if (bound <= 0) {
        std::cerr << "catalogue_server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    origin = "http://127.0.0.1:" + std::to_string(bound);
    std::cout << "listening on " << origin << prefix << std::endl;
    return server.listen_after_bind() ? 0 : 1;
}
