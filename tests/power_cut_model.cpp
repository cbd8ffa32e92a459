/*
 * Replays a trace of file operations made under a root directory against a model of that tree, to
 * list the states a power cut could leave on disk after each step. readTree snapshots a real tree
 * into a DiskState, and Model starts from it: each file keeps its current and its last synced
 * contents, each directory its current names, its last synced names and the name changes made
 * since. replayTrace feeds the trace's records to Model::apply one by one and, before the first
 * and after each, hands crashPoint's possible disk states to a visitor. writeTree lays any
 * DiskState out as a real tree again.
 */
#include "power_cut_model.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace quorva::powercut {

namespace {

namespace fs = std::filesystem;

// A path that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `path` without "." and ".." components and doubled slashes.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

// Joins parts from index `from` on, so {"tmp", "t", "a", "b"} from 2 gives "a/b".
std::string joined(const std::vector<std::string>& parts, std::size_t from = 0) {
    std::string path;
    for (std::size_t i = from; i < parts.size(); ++i) path += (path.empty() ? "" : "/") + parts[i];
    return path;
}

// Top-level names get the empty parent, which is the root directory's key in dirs_.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file's index in files_ is its identity, so every hard link to it names the same index.
struct File {
    std::string current;
    std::string durable;  // as of its last fsync
    bool link = false;    // a symbolic link: `current` is its target
};

// One change of a directory's names, made at once: a rename sets the new name
// and takes the old one away.
struct DirectoryChange {
    std::string name;      // set to `file`, or removed when file < 0
    int file = -1;
    std::string renamedFrom;  // a rename: it takes place only while this name still names `file`
};

struct Directory {
    std::map<std::string, int> durable;  // as of its last fsync
    std::map<std::string, int> current;
    std::vector<DirectoryChange> pending;
};

// A rename is skipped whole when its source name is gone or names another file, so a crash state
// that lost the source also never gets the target name.
void applyChange(std::map<std::string, int>& names, const DirectoryChange& change) {
    if (!change.renamedFrom.empty()) {
        const auto from = names.find(change.renamedFrom);
        if (from == names.end() || from->second != change.file) return;  // its source never reached the disk
        names.erase(from);
    }
    if (change.file < 0) names.erase(change.name);
    else names[change.name] = change.file;
}

// file -1 with inside false is a file outside the tree; inside with file -1 is a tree name that
// did not resolve, and writes through it throw.
struct Handle {
    int file = -1;          // a file of the tree
    std::string directory;  // or a directory of it
    bool isDirectory = false;
    bool inside = false;    // a name in the tree
};

class Model {
public:
    Model(const std::string& root, const DiskState& before) : root_(components(root)) {
        // The root directory has key "" and exists even for an empty tree.
        dirs_[""];
        for (const std::string& directory : before.directories) dirs_[directory];
        // Names sharing one object of `before` share one model file, as hard links do.
        std::map<int, int> fileOf;  // object of `before` -> file
        for (const auto& [path, object] : before.objects) {
            auto [known, added] = fileOf.try_emplace(object, static_cast<int>(files_.size()));
            if (added) {
                File file;
                if (const auto link = before.links.find(path); link != before.links.end()) {
                    file.link = true;
                    file.current = file.durable = link->second;
                } else {
                    file.current = file.durable = before.files.at(path);
                    // Starting contents count as whole, like contents at a sync, a rename or a
                    // link.
                    whole_.insert(file.current);
                }
                files_.push_back(file);
            }
            Directory& directory = dirs_[parentOf(path)];
            directory.durable[nameOf(path)] = directory.current[nameOf(path)] = known->second;
        }
    }

    void apply(char kind, const std::string& arguments, const std::string& bytes) {
        std::istringstream in(arguments);
        switch (kind) {
            // An open record holds the descriptor, 1 when the open created the file, and the path.
            case 'O': {
                int fd = 0, created = 0;
                in >> fd >> created;
                std::string path;
                std::getline(in >> std::ws, path);
                opened(fd, created != 0, path);
                break;
            }
            case 'W': {
                int fd = 0;
                std::size_t offset = 0;
                in >> fd >> offset;
                File* file = fileWritten(fd);
                if (file == nullptr) break;
                std::string& content = file->current;
                // A write past the end pads the gap with zero bytes: 10 bytes of content and 4
                // written at offset 20 give 24 bytes, bytes 10 to 19 zero.
                if (content.size() < offset + bytes.size()) content.resize(offset + bytes.size(), '\0');
                content.replace(offset, bytes.size(), bytes);
                break;
            }
            case 'S': {
                int fd = 0;
                in >> fd;
                const auto handle = fds_.find(fd);
                if (handle == fds_.end()) break;
                // Syncing a directory makes all its pending name changes durable at once; syncing
                // a file makes its current contents durable and records them as whole.
                if (handle->second.isDirectory) {
                    Directory& directory = dirs_[handle->second.directory];
                    directory.durable = directory.current;
                    directory.pending.clear();
                } else if (handle->second.file >= 0) {
                    File& file = files_[static_cast<std::size_t>(handle->second.file)];
                    file.durable = file.current;
                    whole_.insert(file.current);
                }
                break;
            }
            case 'C': {
                int fd = 0;
                in >> fd;
                // Closing forgets the descriptor; unsynced data stays pending.
                fds_.erase(fd);
                break;
            }
            case 'R':
            case 'L': {
                const std::size_t tab = arguments.find('\t');
                if (tab == std::string::npos) throw std::runtime_error("bad record: " + arguments);
                const auto from = relative(arguments.substr(0, tab));
                const auto to = relative(arguments.substr(tab + 1));
                // A rename or link wholly outside the tree is ignored; one crossing the root's
                // edge is refused.
                if (!from && !to) break;
                if (!from || !to) throw std::runtime_error("a name moved into or out of the tree: " + arguments);
                if (kind == 'R') renamed(*from, *to);
                else linked(*from, *to);
                break;
            }
            case 'U': {
                const auto path = relative(arguments);
                if (!path) break;
                // An unlink is a pending change that removes the name.
                change(parentOf(*path), {nameOf(*path), -1, {}});
                break;
            }
            // Marks are kept in order and passed on with every later crash point.
            case 'M': marks_.push_back(arguments); break;
            default: throw std::runtime_error(std::string("unknown record ") + kind);
        }
    }

    // Each unsynced file content and each pending directory change is one item a crash may keep or
    // lose. States are built for all items kept, none kept, and for each item every other one kept
    // or only it kept, not for every subset; the set drops duplicates. With 3 items that is 2 + 2
    // × 3 = 8 builds.
    CrashPoint crashPoint(std::size_t record) const {
        // What may be lost: each file's unsynced content, each unsynced
        // change of a directory.
        struct Item {
            int file = -1;
            std::string directory;
            std::size_t change = 0;
        };
        std::vector<Item> items;
        for (std::size_t f = 0; f < files_.size(); ++f)
            if (files_[f].current != files_[f].durable) items.push_back({static_cast<int>(f), {}, 0});
        for (const auto& [path, directory] : dirs_)
            for (std::size_t c = 0; c < directory.pending.size(); ++c) items.push_back({-1, path, c});

        std::set<DiskState> states;
        DiskState current;
        auto build = [&](auto kept) {
            DiskState state;
            for (const auto& [path, directory] : dirs_) {
                if (!path.empty()) state.directories.insert(path);
                // Names start from the synced ones and get the kept pending changes in their
                // original order, so a kept rename still depends on its source.
                std::map<std::string, int> names = directory.durable;
                for (std::size_t c = 0; c < directory.pending.size(); ++c)
                    if (kept(Item{-1, path, c})) applyChange(names, directory.pending[c]);
                for (const auto& [name, f] : names) {
                    const std::string full = path.empty() ? name : path + "/" + name;
                    const File& file = files_[static_cast<std::size_t>(f)];
                    state.objects[full] = f;
                    // A symbolic link's target is taken as it is now; only regular file contents
                    // can fall back to their synced copy.
                    if (file.link) state.links[full] = file.current;
                    else state.files[full] = kept(Item{f, {}, 0}) ? file.current : file.durable;
                }
            }
            states.insert(state);
            return state;
        };
        auto same = [](const Item& a, const Item& b) {
            return a.file == b.file && a.directory == b.directory && a.change == b.change;
        };
        // The all-kept state is the tree as the program sees it now and is also returned as
        // `current`.
        current = build([](const Item&) { return true; });
        build([](const Item&) { return false; });
        for (const Item& item : items) {
            build([&](const Item& other) { return !same(other, item); });
            build([&](const Item& other) { return same(other, item); });
        }
        // whole_ is passed by pointer, so it is good only while the model lives, that is during
        // the visit.
        return {record, marks_, {states.begin(), states.end()}, std::move(current), &whole_};
    }

private:
    // The path below the root, or nothing for a path outside it.
    std::optional<std::string> relative(const std::string& path) const {
        const std::vector<std::string> parts = components(path);
        // A path not below the root gives nothing; the root itself gives "".
        if (parts.size() < root_.size() || !std::equal(root_.begin(), root_.end(), parts.begin())) return std::nullopt;
        return joined(parts, root_.size());
    }

    // The file `path` names now, its links followed.
    int resolve(const std::string& path, int depth = 0) const {
        const auto directory = dirs_.find(parentOf(path));
        // More than 8 link hops count as unresolved, which ends link loops.
        if (directory == dirs_.end() || depth > 8) return -1;
        const auto name = directory->second.current.find(nameOf(path));
        if (name == directory->second.current.end()) return -1;
        const File& file = files_[static_cast<std::size_t>(name->second)];
        if (!file.link) return name->second;
        // An absolute target counts only when it is inside the tree; a relative one is taken from
        // the link's own directory.
        const std::optional<std::string> target = file.current.starts_with("/")
                                                      ? relative(file.current)
                                                      : joined(components(parentOf(path) + "/" + file.current));
        return target ? resolve(*target, depth + 1) : -1;
    }

    // The file a write through `fd` changes; nothing for a file outside the tree.
    File* fileWritten(int fd) {
        const auto handle = fds_.find(fd);
        // Writes through an unknown descriptor, or through a tree name that did not resolve,
        // throw, so no change to the tree goes unmodelled.
        if (handle == fds_.end() || (handle->second.inside && handle->second.file < 0))
            throw std::runtime_error("a write to a file of the tree the model does not know: " + std::to_string(fd));
        return handle->second.file < 0 ? nullptr : &files_[static_cast<std::size_t>(handle->second.file)];
    }

    void change(const std::string& directory, const DirectoryChange& change) {
        const auto found = dirs_.find(directory);
        if (found == dirs_.end()) throw std::runtime_error("a change in an unknown directory: " + directory);
        // The change takes effect in the current names at once and is also queued, so later crash
        // states may keep or lose it.
        applyChange(found->second.current, change);
        found->second.pending.push_back(change);
    }

    void opened(int fd, bool created, const std::string& path) {
        const auto inside = relative(path);
        Handle handle;
        handle.inside = inside.has_value();
        // A directory name is checked first, so opening a directory is never taken as creating a
        // file.
        if (inside && dirs_.count(*inside)) {
            handle.isDirectory = true;
            handle.directory = *inside;
        } else if (inside && created) {
            // A created file starts empty in both current and synced contents, and its name stays
            // a pending change until the directory is synced.
            handle.file = static_cast<int>(files_.size());
            files_.push_back({});
            change(parentOf(*inside), {nameOf(*inside), handle.file, {}});
        } else if (inside) {
            // An existing name is followed through its links; it may resolve to -1, which makes
            // later writes throw.
            handle.file = resolve(*inside);
        }
        fds_[fd] = handle;
    }

    void renamed(const std::string& from, const std::string& to) {
        // Only renames within one directory are modelled, since a pending change belongs to a
        // single directory.
        if (parentOf(from) != parentOf(to)) throw std::runtime_error("a rename across directories: " + from + " " + to);
        const Directory& directory = dirs_.at(parentOf(from));
        const auto source = directory.current.find(nameOf(from));
        if (source == directory.current.end()) throw std::runtime_error("a rename of an unknown name: " + from);
        // Two names of one file: rename does nothing.
        if (const auto target = directory.current.find(nameOf(to));
            target != directory.current.end() && target->second == source->second)
            return;
        // The contents at the moment of a rename count as whole.
        whole_.insert(files_[static_cast<std::size_t>(source->second)].current);
        change(parentOf(to), {nameOf(to), source->second, nameOf(from)});
    }

    void linked(const std::string& from, const std::string& to) {
        // The new name gets the file its source resolves to, links followed, and that file's
        // contents count as whole.
        const int file = resolve(from);
        if (file < 0) throw std::runtime_error("a link to an unknown file: " + from);
        whole_.insert(files_[static_cast<std::size_t>(file)].current);
        change(parentOf(to), {nameOf(to), file, {}});
    }

    std::vector<std::string> root_;
    std::vector<File> files_;
    std::map<std::string, Directory> dirs_;
    std::map<int, Handle> fds_;
    std::vector<std::string> marks_;
    std::set<std::string> whole_;
};

}  // namespace

// lstat keeps symbolic links from being followed; each new device and inode pair gets the next
// object number, so hard links share one.
DiskState readTree(const std::string& root) {
    DiskState state;
    std::map<std::pair<dev_t, ino_t>, int> objects;
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string path = entry->path().lexically_relative(root).string();
        struct stat info{};
        // An entry that vanished or cannot be stat'ed is skipped.
        if (::lstat(entry->path().c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            state.directories.insert(path);
            continue;
        }
        const auto [object, added] =
            objects.try_emplace({info.st_dev, info.st_ino}, static_cast<int>(objects.size()));
        state.objects[path] = object->second;
        if (S_ISLNK(info.st_mode)) state.links[path] = fs::read_symlink(entry->path()).string();
        else state.files[path] = readBytes(entry->path().string());
    }
    return state;
}

void writeTree(const std::string& root, const DiskState& state) {
    // Directories are made first so every file's parent exists.
    for (const std::string& directory : state.directories) fs::create_directories(root + "/" + directory);
    std::map<int, std::string> written;  // object -> its first path
    for (const auto& [path, object] : state.objects) {
        const std::string full = root + "/" + path;
        if (const auto link = state.links.find(path); link != state.links.end()) {
            fs::create_symlink(link->second, full);
        } else if (const auto first = written.find(object); first != written.end()) {
            fs::create_hard_link(first->second, full);
        } else {
            std::ofstream(full, std::ios::binary) << state.files.at(path);
            written[object] = full;
        }
    }
}

void replayTrace(const std::string& root, const DiskState& before, const std::string& trace,
                 const std::function<void(const CrashPoint&)>& visit) {
    Model model(root, before);
    // Crash point 0 is the state before any record.
    visit(model.crashPoint(0));
    std::size_t at = 0, record = 0;
    while (at < trace.size()) {
        // Each record is one line of a kind letter and its arguments; a missing final newline
        // means the trace was cut short.
        const std::size_t end = trace.find('\n', at);
        if (end == std::string::npos) throw std::runtime_error("a trace cut short");
        const std::string line = trace.substr(at, end - at);
        at = end + 1;
        if (line.size() < 2) throw std::runtime_error("bad record: " + line);
        std::string bytes;
        // A write record's line gives descriptor, offset and length, and that many raw bytes
        // follow right after its newline: "W 3 0 5\nhello" writes "hello" at offset 0 through
        // descriptor 3.
        if (line[0] == 'W') {
            std::istringstream in(line.substr(2));
            int fd = 0;
            std::size_t offset = 0, length = 0;
            in >> fd >> offset >> length;
            bytes = trace.substr(at, length);
            at += length;
        }
        // substr(2) drops the kind letter and the space after it.
        model.apply(line[0], line.substr(2), bytes);
        visit(model.crashPoint(++record));
    }
}

}  // namespace quorva::powercut
