// The house scripts, run for real on small trees in scratch directories.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "batch/batch_support.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::scripts {
namespace {

using testing::RunShell;

const std::filesystem::path kScripts = std::filesystem::path(BRIX_SOURCE_DIR) / "scripts";

// One include in one file of a small tree whose headers all exist; the line the layer check
// prints for it, or "" when the include is allowed.
TEST(LayerCheckTest, NamesEachIncludeAgainstTheTable) {
  struct Case {
    std::string file;
    std::string include;
    std::string offence;
  };
  const Case cases[] = {
      {"records/a.cpp", "#include \"fileio/f.hpp\"", ""},
      {"records/a.cpp", "#include \"records/r.hpp\"", ""},
      {"records/a.cpp", "#include \"mainwindow/m.hpp\"", "(records may not use mainwindow)"},
      {"fileio/a.cpp", "#include \"records/r.hpp\"", "(fileio may not use records)"},
      {"codepage/a.cpp", "#include \"fileio/f.hpp\"", "(codepage may not use fileio)"},
      {"forms/a.cpp", "#include \"codepage/c.hpp\"", ""},
      {"forms/a.cpp", "#include \"forms/terminal/t.hpp\"", "(forms may not use forms/terminal)"},
      // Found beside the file, as the compiler finds it first.
      {"forms/a.cpp", "#include \"terminal/t.hpp\"", "(forms may not use forms/terminal)"},
      {"forms/terminal/a.cpp", "#include \"forms/w.hpp\"", ""},
      {"forms/terminal/a.cpp", "#include <curses.h>", ""},
      {"forms/a.cpp", "#include <curses.h>", "(curses belongs to forms/terminal only)"},
      {"waiting/a.cpp", "#include \"forms/w.hpp\"", ""},
      {"waiting/a.cpp", "#include \"records/r.hpp\"", "(waiting may not use records)"},
      {"mainwindow/a.cpp", "#include \"records/r.hpp\"", ""},
      {"journal/a.cpp", "#include \"records/r.hpp\"", ""},
      {"journal/a.cpp", "#include \"mainwindow/m.hpp\"", "(journal may not use mainwindow)"},
      {"journal/a.cpp", "#include <unistd.h>", "(journal may use the C++ library only, not POSIX)"},
      {"records/a.cpp", "#include \"journal/j.hpp\"", "(records may not use journal)"},
      {"mainwindow/a.cpp", "#include \"journal/j.hpp\"", ""},
      {"batch/a.cpp", "#include \"journal/j.hpp\"", ""},
      {"mainwindow/a.cpp", "#include \"codepage/c.hpp\"", "(mainwindow may not use codepage)"},
      {"mainwindow/a.cpp", "#include \"batch/b.hpp\"", "(mainwindow may not use batch)"},
      {"batch/a.cpp", "#include \"codepage/c.hpp\"", ""},
      {"batch/a.cpp", "#include \"forms/w.hpp\"", "(batch may not use forms)"},
      {"batch/a.cpp", "#include <nlohmann/json.hpp>", ""},
      {"records/a.cpp", "#include <nlohmann/json.hpp>", "(JSON belongs to batch and startup only)"},
      {"startup/a.cpp", "#include \"forms/terminal/t.hpp\"", ""},
      {"main.cpp", "#include \"startup/s.hpp\"", ""},
      {"fileio/a.cpp", "#include <unistd.h>", ""},
      {"records/a.cpp", "#include <unistd.h>", "(records may use the C++ library only, not POSIX)"},
      {"records/a.cpp", "#include <stdint.h>", ""},
      {"records/a.cpp", "  #  include <vector>", ""},
      {"extra/a.cpp", "#include <vector>", "folder extra/ is in no layer of the table"},
      // The fuzz targets, beside src/: above every layer, never below one.
      {"../fuzz/a.cpp", "#include \"startup/s.hpp\"", ""},
      {"../fuzz/a.cpp", "#include \"forms/terminal/t.hpp\"", ""},
      {"../fuzz/a.cpp", "#include \"h.hpp\"", ""},
      {"../fuzz/a.cpp", "#include <unistd.h>", ""},
      {"../fuzz/a.cpp", "#include <curses.h>", "(curses belongs to forms/terminal only)"},
      {"../fuzz/a.cpp", "#include \"../tests/t.hpp\"",
       "(includes ../tests/t.hpp, in no layer of the table)"},
      {"records/a.cpp", "#include \"../../fuzz/h.hpp\"", "(records may not use fuzz)"},
  };
  for (const Case& c : cases) {
    const test::TempDir tree;
    tree.Write("scripts/check-layers.sh", testing::Slurp(kScripts / "check-layers.sh"));
    for (const char* header :
         {"fileio/f.hpp", "records/r.hpp", "journal/j.hpp", "mainwindow/m.hpp", "codepage/c.hpp",
          "forms/w.hpp", "forms/terminal/t.hpp", "batch/b.hpp", "startup/s.hpp"}) {
      tree.Write(std::string("src/") + header, "#pragma once\n");
    }
    tree.Write("fuzz/h.hpp", "#pragma once\n");
    tree.Write("tests/t.hpp", "#pragma once\n");
    const std::string file = c.file.starts_with("../") ? c.file.substr(3) : "src/" + c.file;
    tree.Write(file, "// a file\n" + c.include + "\n");
    const auto run = RunShell(tree.Path(), "bash scripts/check-layers.sh");
    const std::string where = c.file + ": " + c.include;
    if (c.offence.empty()) {
      EXPECT_EQ(run.status, 0) << where << "\n" << run.out;
      EXPECT_EQ(run.out, "") << where;
    } else {
      EXPECT_EQ(run.status, 1) << where;
      const std::string place =
          c.offence.front() == '(' ? file + ":2: " + c.include + "  " : file + ": ";
      EXPECT_EQ(run.out, place + c.offence + "\n1 include(s) against the layer table\n") << where;
    }
  }
}

// What each layer may use, as a set of names: the layers the script's table gives it (as
// "src/LAYER/") and the libraries its lists grant it ("curses", "JSON", "POSIX").
using LayerUses = std::map<std::string, std::set<std::string>>;

std::set<std::string> Words(const std::string& list) {
  std::set<std::string> words;
  std::istringstream in(list);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

LayerUses ScriptLayerTable() {
  const std::string script = testing::Slurp(kScripts / "check-layers.sh");
  LayerUses uses;
  const std::regex row(R"re(^\s*\[([a-z/]+)\]="([^"]*)"$)re");
  const std::regex list(R"re(^(curses|json|posix)_users="([^"]*)"$)re");
  const std::map<std::string, std::string> library = {
      {"curses", "curses"}, {"json", "JSON"}, {"posix", "POSIX"}};
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row)) {
      std::set<std::string>& used = uses[m[1]];
      for (const std::string& layer : Words(m[2])) used.insert("src/" + layer + "/");
    } else if (std::regex_match(line, m, list)) {
      for (const std::string& layer : Words(m[2])) uses[layer].insert(library.at(m[1]));
    }
  }
  return uses;
}

// The README's Layout rows of src/ folders and of fuzz/, each as its "may use" column split at
// the commas; "the C++ library", which every layer may use, counts for nothing.
LayerUses ReadmeLayerTable() {
  std::ifstream in(std::string(BRIX_SOURCE_DIR) + "/README.md");
  std::string line;
  while (std::getline(in, line) && line != "## Layout") {
  }
  LayerUses uses;
  const std::regex row(R"re(^\| `(src/[a-z/]+|fuzz)/` \|.*\| ([^|]*) \|$)re");
  while (std::getline(in, line) && line.rfind("## ", 0) != 0) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    const std::string folder = m[1];
    std::set<std::string>& used = uses[folder.rfind("src/", 0) == 0 ? folder.substr(4) : folder];
    std::string cell = m[2];
    for (std::size_t at; (at = cell.find('`')) != std::string::npos;) cell.erase(at, 1);
    std::istringstream items(cell);
    for (std::string item; std::getline(items, item, ',');) {
      item.erase(0, item.find_first_not_of(' '));
      if (item != "the C++ library") used.insert(item);
    }
  }
  return uses;
}

// The layer table in the README is the one the layer check enforces, row for row, so that
// a reader without the design notes sees the rules that hold.
TEST(LayerCheckTest, ReadmeLayoutTableIsTheScriptsTable) {
  const LayerUses script = ScriptLayerTable();
  ASSERT_GE(script.size(), 9u) << "the script's table was not read";
  EXPECT_EQ(ReadmeLayerTable(), script);
}

// The package list of each set as the script itself defines it, read by bash from the
// script's own array lines, so that a package added there needs no change here.
std::string PackagesOf(const std::string& set) {
  const test::TempDir dir;
  dir.Write("lists.sh", "eval \"$(grep -E '^(build|test|fuzz|bench|ci)=' \"$1\")\"\necho \"${" +
                            set + "[*]}\"\n");
  const auto run =
      RunShell(dir.Path(), "bash lists.sh '" + (kScripts / "install-deps.sh").string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out.substr(0, run.out.find('\n'));
}

// A fresh machine where the user is neither root nor has sudo: every package is missing (a
// dpkg-query that knows none) and PATH holds only what the script needs, no sudo. The script
// runs from a copy in the scratch directory, which the unprivileged account can read even
// when the checkout sits in a directory only root may enter.
TEST(SetupScriptTest, WithoutRootOrSudoPrintsTheCommandToRun) {
  struct Case {
    std::string set;
    int status;
    std::string err;
  };
  auto missing = [](const std::string& packages) {
    return "install-deps.sh: these Debian packages are missing: " + packages +
           "\ninstall-deps.sh: not root, and sudo is not installed; as root, run:\n"
           "  apt-get update && apt-get install -y --no-install-recommends " +
           packages + "\n";
  };
  const std::string build = PackagesOf("build");
  const std::string test = PackagesOf("test");
  const std::string fuzz = PackagesOf("fuzz");
  const std::string bench = PackagesOf("bench");
  const std::string ci = PackagesOf("ci");
  // Each set holds the one before it, and more; CI runs the fuzz targets too.
  ASSERT_FALSE(build.empty());
  EXPECT_EQ(test.rfind(build + " ", 0), 0u) << test;
  EXPECT_EQ(fuzz.rfind(build + " ", 0), 0u) << fuzz;
  EXPECT_EQ(bench.rfind(test + " ", 0), 0u) << bench;
  EXPECT_EQ(ci.rfind(test + " ", 0), 0u) << ci;
  EXPECT_NE(ci.find(fuzz.substr(build.size())), std::string::npos) << ci;
  const Case cases[] = {
      {"build", 1, missing(build)},
      {"test", 1, missing(test)},
      {"fuzz", 1, missing(fuzz)},
      {"bench", 1, missing(bench)},
      {"ci", 1, missing(ci)},
      {"everything", 2,
       "install-deps.sh: unknown set 'everything' (build, test, fuzz, bench or ci)\n"},
  };
  for (const Case& c : cases) {
    const test::TempDir dir;
    dir.Write("bin/dpkg-query", "#!/bin/sh\nexit 1\n");
    dir.Chmod("bin/dpkg-query", 0755);
    dir.Write("install-deps.sh", testing::Slurp(kScripts / "install-deps.sh"));
    for (const char* tool : {"bash", "grep", "id"}) {
      std::filesystem::create_symlink("/bin/" + std::string(tool), dir.Path() / "bin" / tool);
    }
    const std::string drop =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const auto run = RunShell(
        dir.Path(), drop + "/usr/bin/env PATH='" + dir / "bin" + "' bash install-deps.sh " + c.set);
    EXPECT_EQ(run.status, c.status) << c.set;
    EXPECT_EQ(run.out, "") << c.set;
    EXPECT_EQ(run.err, c.err) << c.set;
  }
}

// A target or a time the fuzz script cannot run is refused before anything is installed or
// built; an unknown target's refusal names the targets there are, from "all" and "apply" on.
TEST(FuzzScriptTest, RefusesAnUnknownTargetOrTimeBeforeBuilding) {
  struct Case {
    std::string arguments;
    std::string errStart;
  };
  const Case cases[] = {
      {"nosuch", "fuzz.sh: no target 'nosuch' (all, apply "},
      {"apply 0", "fuzz.sh: SECONDS must be a whole number above 0, not '0'\n"},
      {"all 20s", "fuzz.sh: SECONDS must be a whole number above 0, not '20s'\n"},
  };
  for (const Case& c : cases) {
    const auto run = RunShell(BRIX_SOURCE_DIR, "bash scripts/fuzz.sh " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << c.arguments << ": " << run.err;
  }
}

}  // namespace
}  // namespace brix::scripts
