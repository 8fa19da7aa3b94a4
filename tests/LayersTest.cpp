/*
 * Reads the layer rules of src/layers.txt and checks the quoted includes of the source tree
 * against them. Layers::Parse turns the rules text into lookup tables and a list of errors, and
 * Layers::Check then judges a single include by the folders of its two ends. QuotedIncludes
 * gathers the includes from disk, and SrcIncludes keeps one merged result that the tests share.
 * Some tests run on the real tree, while others feed Parse small rule texts of their own to prove
 * that the checker itself refuses what it should.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tolvaro {
namespace {

// The rules of src/layers.txt: folders in layers bottom to top, the directions allowed between
// folders that share a layer, and single includes kept against them with their reasons.
struct Layers {
    // Layer number of each listed folder, 0 at the bottom; an include may freely go to a smaller
    // number.
    std::map<std::string, int> level;
    std::map<std::string, std::set<std::string>> uses;
    std::set<std::pair<std::string, std::string>> exceptions;  // (file under src, include)
    // Parsing does not stop at a bad line but collects messages here, so a caller has to look at
    // them before relying on the tables.
    std::vector<std::string> errors;

    // Splits at any whitespace. Blank text gives an empty vector, so front() needs a line known to
    // hold a word.
    static std::vector<std::string> Words(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        return words;
    }

    static Layers Parse(const std::string& text) {
        Layers layers;
        std::istringstream in(text);
        std::string section;
        int nextLevel = 0;
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            // Without a '#', find returns npos and substr keeps the whole line. The cut comes
            // before the blank test, so a line holding only a comment is skipped and takes no
            // layer number.
            line = line.substr(0, line.find('#'));
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue;
            // A line that does not start with a space is a section header, so entries have to be
            // indented with a space; a leading tab does not count.
            if (line[0] != ' ') {
                section = Words(line).front();
                continue;
            }
            const std::string where = "layers.txt:" + std::to_string(lineNo) + ": ";
            if (section == "layers:") {
                // emplace leaves an existing entry alone, so a folder listed twice keeps its
                // first, lower layer.
                for (const std::string& folder : Words(line))
                    if (!layers.level.emplace(folder, nextLevel).second)
                        layers.errors.push_back(where + folder + " stands in two layers");
                // One line of names is one layer: "core", "ui", "a b c" on three lines become 0, 1
                // and 2.
                ++nextLevel;
            } else if (section == "uses:") {
                const auto colon = line.find(':');
                if (colon == std::string::npos) {
                    layers.errors.push_back(where + "a uses line reads \"folder: folders\"");
                    continue;
                }
                // With nothing before the colon the targets are filed under the empty name, which
                // CheckUses then reports because it has no layer.
                const auto from = Words(line.substr(0, colon));
                for (const std::string& to : Words(line.substr(colon + 1)))
                    layers.uses[from.empty() ? "" : from.front()].insert(to);
            } else if (section == "exceptions:") {
                // The reason must hold at least one visible character. As text after '#' is
                // already cut off, a reason written as a comment does not count.
                static const std::regex form(R"(\s*(\S+)\s*->\s*(\S+)\s*:\s*\S.*)");
                std::smatch m;
                if (!std::regex_match(line, m, form)) {
                    layers.errors.push_back(where +
                                            "an exception reads \"file -> include: reason\"");
                    continue;
                }
                layers.exceptions.emplace(m[1], m[2]);
            } else {
                layers.errors.push_back(where + "outside the layers, uses and exceptions sections");
            }
        }
        // Runs only once all lines are read, since a uses section may stand above the layers it
        // refers to.
        layers.CheckUses();
        return layers;
    }

    void CheckUses() {
        for (const auto& [from, tos] : uses)
            for (const std::string& to : tos)
                if (!level.count(from) || !level.count(to) || level.at(from) != level.at(to))
                    errors.push_back("uses " + from + " -> " + to +
                                     ": both must be folders of one layer");
        // A loop among the directions would let two folders include each other after all.
        std::map<std::string, int> state;  // 1 on the path being walked, 2 done
        // A depth-first walk that calls itself through the captured reference, which is why it is
        // a named std::function.
        std::function<void(const std::string&, std::vector<std::string>&)> walk =
            [&](const std::string& folder, std::vector<std::string>& path) {
                state[folder] = 1;
                path.push_back(folder);
                // The lookup adds an empty set for a folder without directions. Inserting into a
                // std::map leaves existing references valid, so the outer loops carry on while
                // deeper calls insert.
                for (const std::string& to : uses[folder]) {
                    // Meeting a folder still on the path closes a loop. With a: b, b: c and c: a,
                    // the walk from a reaches c, finds a in state 1 and reports "a -> b -> c ->
                    // a". A folder in state 2 is passed over, so its loops are not reported twice.
                    if (state[to] == 1) {
                        std::string loop;
                        for (const std::string& f : path)
                            loop += f + " -> ";
                        errors.push_back("the uses directions form a loop: " + loop + to);
                    } else if (state[to] == 0) {
                        walk(to, path);
                    }
                }
                path.pop_back();
                state[folder] = 2;
            };
        std::vector<std::string> path;
        for (const auto& [folder, unused] : level)
            if (state[folder] == 0)
                walk(folder, path);
    }

    // The folder a path belongs to: the longest listed folder it lies in (a feature may keep its
    // larger parts in subfolders with layers of their own), else its first path segment.
    std::string FolderOf(const std::string& path) const {
        // Prefixes are tried from short to long, so the last hit is the longest. With a and a/sub
        // listed, "a/sub/S.cpp" gives "a/sub", but "a/subtle/T.cpp" gives "a" because only whole
        // segments are compared. A path without a slash yields itself.
        std::string best = path.substr(0, path.find('/'));
        for (auto slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            if (level.count(path.substr(0, slash)))
                best = path.substr(0, slash);
        return best;
    }

    // An error naming the file and line, or nothing when the include is allowed.
    std::optional<std::string> Check(const std::string& file, int line,
                                     const std::string& include) const {
        const std::string from = FolderOf(file);
        const std::string to = FolderOf(include);
        // Comes before the layer lookups, so a folder may include its own files even when it is
        // not listed.
        if (from == to)
            return std::nullopt;
        const std::string where =
            (from == "player" ? "" : "src/") + file + ":" + std::to_string(line) + ": ";
        if (!level.count(from))
            return where + "the folder " + from + " has no layer";
        if (!level.count(to))
            return where + "includes " + include + ", whose folder has no layer";
        // Both counts were checked above, so at() cannot throw here.
        const int a = level.at(from), b = level.at(to);
        if (b < a)
            return std::nullopt;
        if (b == a && uses.count(from) && uses.at(from).count(to))
            return std::nullopt;
        // Reached only for upward or undirected sideways includes between listed folders. The
        // match is on the exact file and include text, and an exception cannot stand in for a
        // missing layer.
        if (exceptions.count({file, include}))
            return std::nullopt;
        return where + from + " includes " + include + " against the layers";
    }
};

// Every quoted include of the files under `root`, by path under it.
std::map<std::string, std::vector<std::pair<int, std::string>>> QuotedIncludes(
    const std::filesystem::path& root) {
    // The anchor at the line start leaves out includes behind "//", and the quotes leave out those
    // in angle brackets. The raw string needs its own delimiter because the pattern contains a
    // parenthesis followed by a quote.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::vector<std::pair<int, std::string>>> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        // generic_string writes forward slashes on every platform, which FolderOf and the
        // exception entries depend on.
        const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
        int lineNo = 0;
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            // The match points into line, so its text is copied into the list before the next
            // getline overwrites it. A file without quoted includes gets no entry.
            if (std::regex_search(line, m, include))
                found[file].emplace_back(lineNo, m[1]);
        }
    }
    return found;
}

// A file that cannot be opened reads as empty text, which Parse turns into rules with no layers
// and no errors.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::filesystem::path kRoot = std::filesystem::path(TOLVARO_SOURCE_DIR);
// Built from kRoot during static initialization, so it has to stay below it.
const std::filesystem::path kSrc = kRoot / "src";

// Every quoted include of the layered files: those under src/ by their path under it, the
// scripted player's (player/, at the top of the tree) as player/....
const std::map<std::string, std::vector<std::pair<int, std::string>>>& SrcIncludes() {
    // The tree is read on the first call only; later tests get the same map.
    static const auto includes = [] {
        auto found = QuotedIncludes(kSrc);
        for (auto& [file, list] : QuotedIncludes(kRoot / "player"))
            found["player/" + file] = std::move(list);
        return found;
    }();
    return includes;
}

TEST(LayersTest, EveryIncludeUnderSrcRunsDownTheLayers) {
    const Layers layers = Layers::Parse(ReadFile(kSrc / "layers.txt"));
    for (const std::string& error : layers.errors)
        ADD_FAILURE() << error;
    // Stops here when the rules came out empty, as otherwise each include that crosses folders
    // would be reported.
    ASSERT_FALSE(layers.level.empty());
    for (const auto& [file, includes] : SrcIncludes())
        for (const auto& [line, include] : includes)
            if (auto error = layers.Check(file, line, include))
                ADD_FAILURE() << *error;
}

TEST(LayersTest, TheScriptedPlayerIsLayeredAndNoTestIncludesIt) {
    const auto& includes = SrcIncludes();
    // Without this, a scan that found no player includes would let the layering test pass
    // unnoticed.
    EXPECT_TRUE(std::any_of(includes.begin(), includes.end(), [](const auto& entry) {
        return entry.first.rfind("player/", 0) == 0;
    })) << "the player's files were not read";
    for (const auto& [file, list] : QuotedIncludes(kRoot / "tests"))
        for (const auto& [line, include] : list)
            EXPECT_NE(include.rfind("player/", 0), 0u)
                << "tests/" << file << ":" << line << " includes the scripted player";
}

TEST(LayersTest, ExceptionsAreOnlyBetweenFeaturesAndStillNeeded) {
    const Layers layers = Layers::Parse(ReadFile(kSrc / "layers.txt"));
    const auto& includes = SrcIncludes();
    // The foundation and the UI framework keep their layers without exception.
    const int ui = layers.level.at("ui");
    for (const auto& [file, include] : layers.exceptions) {
        SCOPED_TRACE(file + " -> " + include);
        const std::string from = layers.FolderOf(file);
        // The comparison is strict, so a file in the ui layer itself may not have an exception
        // either.
        EXPECT_TRUE(layers.level.count(from) && layers.level.at(from) > ui)
            << "an exception below the features";
        auto it = includes.find(file);
        const bool present =
            it != includes.end() &&
            std::any_of(it->second.begin(), it->second.end(),
                        [&](const auto& entry) { return entry.second == include; });
        // A leftover entry would let the same include come back without anyone deciding on it
        // again.
        EXPECT_TRUE(present) << "the include is gone: take the exception out";
    }
}

TEST(LayersTest, TheCheckRefusesWhatTheLayersForbid) {
    // The rules are written out here so that the cases do not shift with layers.txt: core is 0, ui
    // 1, the four feature folders 2 and app 3.
    const Layers layers = Layers::Parse(
        "layers:\n"
        "  core\n"
        "  ui\n"
        "  a b c a/sub\n"
        "  app\n"
        "uses:\n"
        "  b: a\n"
        "  a/sub: a b\n"
        "exceptions:\n"
        "  a/X.cpp -> c/Y.h: kept for a reason\n");
    ASSERT_TRUE(layers.errors.empty());
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    const Case cases[] = {
        {"ui/W.cpp", "core/E.h", true},   // downward
        {"ui/W.cpp", "ui/V.h", true},     // own folder
        {"core/E.cpp", "ui/W.h", false},  // upward
        {"ui/W.cpp", "app/G.h", false},   // upward past the features
        {"b/B.cpp", "a/A.h", true},       // a direction the uses allow
        {"a/A.cpp", "b/B.h", false},      // the other way
        {"a/A.cpp", "c/C.h", false},      // side by side without a direction
        {"a/X.cpp", "c/Y.h", true},       // the listed exception
        {"a/X.cpp", "c/Z.h", false},      // an exception covers its one include only
        {"a/sub/S.cpp", "b/B.h", true},   // a subfolder keeps its own directions
        {"a/sub/S.cpp", "a/A.h", true},
        {"a/A.cpp", "a/sub/S.h", false},     // its parent may not reach into it
        {"a/subtle/T.cpp", "b/B.h", false},  // a prefix of a name is not the folder
        {"odd/O.cpp", "core/E.h", false},    // a folder without a layer
        {"core/E.cpp", "odd/O.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!layers.Check(c.file, 1, c.include).has_value(), c.allowed)
            << c.file << " -> " << c.include;
}

TEST(LayersTest, TheDirectionsMayNotLoopOrCrossLayers) {
    const Layers loop = Layers::Parse("layers:\n  a b c\n  d\nuses:\n  a: b\n  b: c\n  c: a\n");
    // The three folders share a layer, so only the walk complains, and just once: b and c are done
    // by the time the outer loop gets to them.
    ASSERT_EQ(loop.errors.size(), 1u);
    EXPECT_NE(loop.errors.front().find("loop"), std::string::npos) << loop.errors.front();

    const Layers across = Layers::Parse("layers:\n  a\n  d\nuses:\n  a: d\n");
    EXPECT_EQ(across.errors.size(), 1u);

    const Layers twice = Layers::Parse("layers:\n  a\n  a\n");
    EXPECT_EQ(twice.errors.size(), 1u);
}

}  // namespace
}  // namespace tolvaro
