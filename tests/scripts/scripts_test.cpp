// The house scripts, run for real on small trees in scratch directories.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
  };
  for (const Case& c : cases) {
    const test::TempDir tree;
    tree.Write("scripts/check-layers.sh", testing::Slurp(kScripts / "check-layers.sh"));
    for (const char* header :
         {"fileio/f.hpp", "records/r.hpp", "mainwindow/m.hpp", "codepage/c.hpp", "forms/w.hpp",
          "forms/terminal/t.hpp", "batch/b.hpp", "startup/s.hpp"}) {
      tree.Write(std::string("src/") + header, "#pragma once\n");
    }
    tree.Write("src/" + c.file, "// a file\n" + c.include + "\n");
    const auto run = RunShell(tree.Path(), "bash scripts/check-layers.sh");
    const std::string where = c.file + ": " + c.include;
    if (c.offence.empty()) {
      EXPECT_EQ(run.status, 0) << where << "\n" << run.out;
      EXPECT_EQ(run.out, "") << where;
    } else {
      EXPECT_EQ(run.status, 1) << where;
      const std::string place = c.offence.front() == '('
                                    ? "src/" + c.file + ":2: " + c.include + "  "
                                    : "src/" + c.file + ": ";
      EXPECT_EQ(run.out, place + c.offence + "\n1 include(s) against the layer table\n") << where;
    }
  }
}

// A fresh machine where the user is neither root nor has sudo: every package is missing (a
// dpkg-query that knows none) and PATH holds only what the script needs, no sudo.
TEST(SetupScriptTest, WithoutRootOrSudoPrintsTheCommandToRun) {
  struct Case {
    std::string set;
    int status;
    std::string err;
  };
  const std::string build =
      "build-essential cmake ninja-build pkg-config libncurses-dev nlohmann-json3-dev";
  const std::string test =
      build + " libgtest-dev libbenchmark-dev libvterm-dev clang-format groff-base";
  const Case cases[] = {
      {"build", 1,
       "install-deps.sh: these Debian packages are missing: " + build +
           "\ninstall-deps.sh: not root, and sudo is not installed; as root, run:\n"
           "  apt-get update && apt-get install -y --no-install-recommends " +
           build + "\n"},
      {"test", 1,
       "install-deps.sh: these Debian packages are missing: " + test +
           "\ninstall-deps.sh: not root, and sudo is not installed; as root, run:\n"
           "  apt-get update && apt-get install -y --no-install-recommends " +
           test + "\n"},
      {"ci", 1,
       "install-deps.sh: these Debian packages are missing: " + test + " file jq man-db lintian" +
           "\ninstall-deps.sh: not root, and sudo is not installed; as root, run:\n"
           "  apt-get update && apt-get install -y --no-install-recommends " +
           test + " file jq man-db lintian\n"},
      {"everything", 2, "install-deps.sh: unknown set 'everything' (build, test or ci)\n"},
  };
  for (const Case& c : cases) {
    const test::TempDir dir;
    dir.Write("bin/dpkg-query", "#!/bin/sh\nexit 1\n");
    dir.Chmod("bin/dpkg-query", 0755);
    for (const char* tool : {"bash", "grep", "id"}) {
      std::filesystem::create_symlink("/bin/" + std::string(tool), dir.Path() / "bin" / tool);
    }
    const std::string drop =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const auto run =
        RunShell(dir.Path(), drop + "/usr/bin/env PATH='" + dir / "bin" + "' bash '" +
                                 (kScripts / "install-deps.sh").string() + "' " + c.set);
    EXPECT_EQ(run.status, c.status) << c.set;
    EXPECT_EQ(run.out, "") << c.set;
    EXPECT_EQ(run.err, c.err) << c.set;
  }
}

// The package's changelog, made from CHANGELOG.md: the unreleased changes and each release
// become entries of Debian's form, items rewrapped within 78 columns, double blanks kept.
TEST(DebianChangelogTest, WritesEachVersionAsAnEntry) {
  const test::TempDir dir;
  dir.Write("CHANGELOG.md",
            "# Changelog\n\nWords about the form.\n\n## [Unreleased]\n\n### Fixed\n"
            "- A fix whose words run on well past the width of one line of a Debian changelog,\n"
            "  said over two lines (\"F1 Help  Alt+V Save\").\n"
            "- Another.\n\n## [0.1.0] - 2026-12-23\n\nThe first release.\n\n### Added\n"
            "- The window.\n");
  const auto run = RunShell(dir.Path(), "SOURCE_DATE_EPOCH=1798243200 '" +
                                            (kScripts / "debian-changelog.sh").string() +
                                            "' CHANGELOG.md 0.1.0 'A B <a@b.example>' out.gz && "
                                            "zcat out.gz");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "brixdbm (0.1.0+unreleased) UNRELEASED; urgency=medium\n\n"
            "  * Fixed:\n"
            "    - A fix whose words run on well past the width of one line of a Debian\n"
            "      changelog, said over two lines (\"F1 Help  Alt+V Save\").\n"
            "    - Another.\n\n"
            " -- A B <a@b.example>  Sat, 26 Dec 2026 00:00:00 +0000\n\n"
            "brixdbm (0.1.0) unstable; urgency=medium\n\n"
            "  The first release.\n\n"
            "  * Added:\n"
            "    - The window.\n\n"
            " -- A B <a@b.example>  Wed, 23 Dec 2026 00:00:00 +0000\n");
}

// The project's own changelog, as dpkg reads it: every release there, no line too long.
TEST(DebianChangelogTest, TheProjectsChangelogReadsAsDebians) {
  const test::TempDir dir;
  const auto run =
      RunShell(dir.Path(), "'" + (kScripts / "debian-changelog.sh").string() + "' '" +
                               BRIX_SOURCE_DIR + "/CHANGELOG.md' " + BRIX_PROJECT_VERSION +
                               " 'A B <a@b.example>' out.gz && zcat out.gz > changelog && "
                               "dpkg-parsechangelog -l changelog --all --format rfc822 | "
                               "sed -n 's/^Version: //p' && "
                               "awk 'length($0) > 78 { print \"too long: \" $0 }' changelog");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The latest entry is the version built, released or not.
  const std::string latest = run.out.substr(0, run.out.find('\n'));
  EXPECT_TRUE(latest == BRIX_PROJECT_VERSION || latest == BRIX_PROJECT_VERSION "+unreleased")
      << run.out;
  EXPECT_EQ(run.out.find("too long"), std::string::npos) << run.out;
  const std::string changelog = testing::Slurp(BRIX_SOURCE_DIR "/CHANGELOG.md");
  std::size_t releases = 0;
  for (std::size_t at = changelog.find("\n## ["); at != std::string::npos;
       at = changelog.find("\n## [", at + 1))
    ++releases;
  std::size_t entries = 0;
  for (char c : run.out) entries += c == '\n';
  EXPECT_EQ(entries, releases) << run.out;
}

}  // namespace
}  // namespace brix::scripts
