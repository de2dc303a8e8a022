// Whole runs of the executable.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <regex>

#include "helpers.h"
#include "program/directory_tree.h"
#include "support/console.h"
#include "test_support/files.h"
#include "test_support/process.h"

namespace {

namespace fs = std::filesystem;
using test_support::cannot_mount;
using test_support::ProcessResult;
using test_support::read_file;
using test_support::write_file;
using testing::EndsWith;
using Words = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

const std::string kLift =
    "DOMAIN\nG (moving -> !open);\nGOALS\nG (call -> F open);\nG (open -> X !moving);\n";
const std::string kLiftLog =
    "Specification Successfully Parsed (3 formulas).\n"
    "Tableaux .. (#nodes= 29, #trans= 74) done.\n"
    "Tableau generation time: T\n"
    "Refining tableaux .. (#nodes= 21, #trans= 51) done.\n"
    "Tableu refinament time: T\n"
    "Computing REACH conflicts ...\n"
    "#REACH-conflicts= 0\n"
    "Computing RESPONSE conflicts ...\n"
    "#RESPONSE-conflicts= 1\n"
    "F ((call && G ((moving || !open))))\n"
    "Computing SAFETY conflicts ...\n"
    "#SAFE-conflicts= 1\n"
    "F ((moving && open))\n"
    "Potential Conflicts time: T\n"
    "All the conflicts have been written.\n"
    "Total Time: T\n";
const std::string kLiftTrace = "F (open) #live-frontier:2\n";

std::string log_before(const std::string& text) { return kLiftLog.substr(0, kLiftLog.find(text)); }

// The conflict files of the lift, with `arrow` for implication.
Files lift_files(const std::string& arrow) {
  const auto text = [&](const std::string& conflict) {
    const std::string call = " & G ((call " + arrow + " F (open)))";
    const std::string moving = " & G ((moving " + arrow + " ~open))";
    const std::string open = " & G ((open " + arrow + " X (~moving)))";
    return conflict + "\n" + conflict + call + moving + open + "\n" +  //
           conflict + call + moving + "\n" + conflict + moving + open + "\n";
  };
  return {{"C2.ltl", text("F ((call & G ((moving | ~open))))")},
          {"C1.ltl", text("F ((moving & open))")}};
}

// What tells the program the mount of a file: statx, from Linux 5.8 on; before that, the file
// handle; where the file system has no handles, /proc (see mount_report_stand_ins.cpp).
struct MountReport {
  std::string name;
  Words settings;
};
const MountReport kMountReports[] = {{"statx", {}},
                                     {"file handles", {"MOUNTS_TOLD_BY=handles"}},
                                     {"/proc", {"MOUNTS_TOLD_BY=proc"}}};
// Where nothing tells it, the device numbers are the test: only mounts of other file systems show.
const MountReport kDevicesOnly = {"devices", {"MOUNTS_TOLD_BY=devices"}};

// A layout beside the working directory with mounts in it, for a run on the conflict directory
// "../D" that is refused for `reason`.
struct RefusedRun {
  std::string layout, mounts, run_in, spec, reason;
};

class Program : public testing::Test {
 protected:
  Program() {
    fs::create_directories(work / "output");
    write_file(work / "spec", kLift);
  }

  // The times in the output are replaced by "T". A clock set back meanwhile makes one negative.
  static ProcessResult without_times(ProcessResult result) {
    static const std::regex kTime("ime: -?[0-9]+(\\.[0-9]{0,5}[1-9])?s\n");
    result.out = std::regex_replace(result.out, kTime, "ime: T\n");
    return result;
  }

  ProcessResult run_command(const Words& command) const {
    return without_times(test_support::run_process(command, work));
  }

  ProcessResult run(Words arguments) const {
    arguments.insert(arguments.begin(), ANALYSER_PROGRAM);
    return run_command(arguments);
  }

  ProcessResult run_on(const std::string& specification, const Words& arguments = {"spec", "c"}) {
    write_file(work / "spec", specification);
    return run(arguments);
  }

  ProcessResult run_redirected(const std::string& redirection) const {
    return run_command({"sh", "-c", "\"$0\" spec c " + redirection, ANALYSER_PROGRAM});
  }

  // Runs `script` in a private mount namespace, which mounting needs; it calls the program as
  // "$@", with the mounts told by `report`. A script exits with 77 where it cannot mount.
  ProcessResult run_with_mounts(const std::string& script,
                                const MountReport& report = kMountReports[0]) const {
    Words arguments = {"sh", ANALYSER_PROGRAM};
    if (!report.settings.empty()) {
      arguments =
          test_support::with_preloaded(MOUNT_REPORT_STAND_INS, report.settings, {ANALYSER_PROGRAM});
      arguments.insert(arguments.begin(), "sh");
    }
    return without_times(test_support::run_with_mounts(script, arguments, work));
  }

  // For a script of `run_with_mounts`: mounts on `mount_point` an overlay whose layers lie on two
  // file systems, the tmpfs "lower", laid out first by `lower_layout`, and the tmpfs "upper". So
  // its files tell the devices of their layers, not the overlay's.
  static std::string mount_overlay(const std::string& lower_layout, const std::string& mount_point,
                                   const std::string& more_options = "") {
    return "mkdir -p lower upper " + mount_point +
           " && mount -t tmpfs none lower && mount -t tmpfs none upper && mkdir upper/u upper/w"
           " && (cd lower && " +
           lower_layout +
           ") && mount -t overlay none -o lowerdir=lower,upperdir=upper/u,workdir=upper/w" +
           more_options + " " + mount_point;
  }

  Files files_in(const fs::path& directory) const {
    Files files;
    for (const auto& entry : fs::directory_iterator(work / directory)) {
      files[entry.path().filename()] = read_file(entry);
    }
    return files;
  }

  // Runs `row` with the mounts told by `report`.
  void expect_refused(const RefusedRun& row, const MountReport& report) const;

  // Expects status 1, the standard output `out`, and a last error line that begins with `message`.
  static void expect_failure(const ProcessResult& result, const std::string& out,
                             const std::string& message) {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, out);
    const size_t last_line = result.err.starts_with(kLiftTrace) ? kLiftTrace.size() : 0;
    EXPECT_THAT(result.err.substr(last_line), StartsWith("conflict-analyser: " + message));
    EXPECT_EQ(result.err.find('\n', last_line), result.err.size() - 1);
  }

  // The working directory lies deep enough for a run that removed ".." to do no harm.
  const test_support::TempDir temporary;
  const fs::path work = temporary / "parent/work";
};

TEST_F(Program, WritesConflicts) {
  const ProcessResult result = run({"spec", "new/parents/c/"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kLiftLog);
  EXPECT_EQ(result.err, kLiftTrace);
  EXPECT_EQ(files_in("new/parents/c"), lift_files("->"));
  EXPECT_THAT(read_file(work / "output/tableaux_raw.dot"), HasSubstr("\nn29 [shape=square"));
  EXPECT_THAT(read_file(work / "output/tableaux.dot"), testing::Not(HasSubstr("n22")));
}

TEST_F(Program, OnlyAThirdAndLastArgumentChoosesTheSyntax) {
  const std::pair<Words, std::string> rows[] = {{{"spec", "c", "tRuEly"}, "->"},
                                                {{"spec", "c", "tru"}, "=>"},
                                                {{"spec", "c", ""}, "=>"},
                                                {{"spec", "c", "false", "more"}, "->"}};
  for (const auto& [arguments, arrow] : rows) {
    EXPECT_EQ(run(arguments).status, 0);
    EXPECT_EQ(files_in("c"), lift_files(arrow)) << arguments[2];
  }
}

TEST_F(Program, StrongConflict) {
  const ProcessResult result = run_on("DOM\nG p\nGOAL\nF !p; G p");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "Specification Successfully Parsed (2 formulas).\n"
            "Tableaux .. (#nodes= 5, #trans= 6) done.\nTableau generation time: T\n"
            "Refining tableaux .. (#nodes= 0, #trans= 0) done.\nTableu refinament time: T\n"
            "STRONG conflict detected. The specification is inconsistent.\nTotal Time: T\n");
  EXPECT_FALSE(exists(work / "output/tableaux.dot") || exists(work / "c"));
  EXPECT_EQ(run({"spec"}).status, 0);
}

TEST_F(Program, NoWeakConflictLeavesTheDirectoryAlone) {
  run({"spec", "c"});
  const ProcessResult result = run_on("");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "Specification Successfully Parsed (0 formulas).\n"
            "Tableaux .. (#nodes= 2, #trans= 2) done.\nTableau generation time: T\n"
            "Refining tableaux .. (#nodes= 2, #trans= 2) done.\nTableu refinament time: T\n"
            "Computing REACH conflicts ...\n#REACH-conflicts= 0\n"
            "Computing RESPONSE conflicts ...\n#RESPONSE-conflicts= 0\n"
            "Potential Conflicts time: T\nNo WEAK conflict detected.\nTotal Time: T\n");
  EXPECT_EQ(files_in("c"), lift_files("->"));
  EXPECT_EQ(run({"spec"}).status, 0);
}

TEST_F(Program, InputFailures) {
  expect_failure(run({}), "", "missing spec_file: argument index 0 lies beyond the end");
  expect_failure(run({"spec"}), log_before("All the"), "missing conflict_dir: argument index 1");
  expect_failure(run({"absent", "c"}), "", "absent: cannot read: No such file or directory");
  expect_failure(run({"output", "c"}), "", "output: cannot read: Is a directory");
  expect_failure(run_on("DOM\np )"), "", "Parse error[TokenRParen]\n");
  expect_failure(run_on("DOM\np ) #"), "", "lexical error\n");
  expect_failure(run_on("-- caf\xE9\nDOM\np"), "", "spec: cannot read: invalid UTF-8");
}

TEST_F(Program, FailuresNameTheProgramAsItWasInvoked) {
  fs::create_symlink(ANALYSER_PROGRAM, work / "other-name");
  EXPECT_THAT(run_command({work / "other-name"}).err, StartsWith("other-name: "));
}

TEST_F(Program, OutputFailures) {
  write_file(work / "file", "kept");
  expect_failure(run({"spec", "file"}), log_before("All the"), "file: cannot create directory: ");
  EXPECT_EQ(read_file(work / "file"), "kept");
  expect_failure(run_redirected(">/dev/full"), "", "cannot write to standard output");

  fs::remove(work / "output/tableaux.dot");
  fs::create_symlink("/dev/full", work / "output/tableaux.dot");
  expect_failure(run({"spec", "c"}), log_before("Computing REACH"),
                 "output/tableaux.dot: cannot write: No space left on device");
  fs::remove_all(work / "output");
  expect_failure(run({"spec", "c"}), log_before("Refining"),
                 "output/tableaux_raw.dot: cannot write: No such file or directory");
}

TEST_F(Program, ReplacesTheConflictDirectory) {
  for (const char* name : {"output/c", "output/c/", "output/c/.", "new/../output/c"}) {
    fs::create_directories(work / "output/c/old");
    write_file(work / "output/c/C9.ltl", "old");
    EXPECT_EQ(run({"spec", name}).status, 0) << name;
    EXPECT_EQ(files_in("output/c"), lift_files("->")) << name;
  }
  EXPECT_FALSE(exists(work / "new"));
}

// Links into a folder "targets/keep" away from them, a link in it back to the working directory,
// and a marker file in every folder around.
class ConflictDirectoryLinks : public Program {
 protected:
  ConflictDirectoryLinks() { lay_out(); }

  void lay_out() const {
    for (const char* entry : {"links", "targets", "here", "marker"}) fs::remove_all(work / entry);
    for (const char* folder : {"links", "targets/keep/sub"}) fs::create_directories(work / folder);
    for (const char* marker : kMarkers) write_file(work / marker, "kept");
    fs::create_directory_symlink("../targets/keep", work / "links/lnk");
    fs::create_directory_symlink("../targets/none", work / "links/dangling");
    fs::create_directory_symlink(".", work / "here");
    fs::create_directory_symlink("../../..", work / "targets/keep/sub/up");
  }

  static constexpr const char* kMarkers[] = {"marker", "links/marker", "targets/marker",
                                             "targets/keep/marker", "targets/keep/sub/marker"};
};

// Each path names the folder that receives the files; every marker outside it stays.
TEST_F(ConflictDirectoryLinks, ReplaceWhatThePathNamesAndNothingElse) {
  const TextPairs rows = {{"links/lnk", "links/lnk"},
                          {"links/lnk/", "links/lnk"},
                          {"links/dangling", "links/dangling"},
                          {"here", "here"},
                          {"links/lnk/sub", "targets/keep/sub"},
                          {"links/lnk/.", "targets/keep"},
                          {"links/lnk/./", "targets/keep"},
                          {"links/lnk/sub/..", "targets/keep"},
                          {"links/lnk/absent/..", "targets/keep"},
                          {"links/lnk/../keep", "targets/keep"}};
  for (const auto& [directory, named] : rows) {
    lay_out();
    EXPECT_EQ(run({"spec", directory}).status, 0) << directory;
    EXPECT_EQ(files_in(named), lift_files("->")) << directory;
    for (const std::string marker : kMarkers) {
      EXPECT_EQ(exists(work / marker), !marker.starts_with(named + "/")) << directory;
    }
    EXPECT_EQ(is_symlink(work / "links/lnk"), named != "links/lnk") << directory;
    EXPECT_FALSE(exists(work / "targets/none") || exists(work / "links/keep")) << directory;
  }
}

// A plain folder with a folder in it, a tmpfs, and a folder mounted on another, however the mounts
// are told. Without a mount namespace there is nothing to test.
TEST_F(Program, ReplacesAFolderOrAMountPointWithNothingMountedBelow) {
  write_file(work / "marker", "kept");
  std::vector<MountReport> reports(std::begin(kMountReports), std::end(kMountReports));
  reports.push_back(kDevicesOnly);
  for (const MountReport& report : reports) {
    for (const std::string mount :
         {"mkdir mnt/sub", "mount -t tmpfs none mnt", "mount --bind keep mnt"}) {
      const ProcessResult result = run_with_mounts("rm -rf mnt keep; mkdir mnt keep; " + mount +
                                                       " || exit 77; echo old >mnt/C9.ltl;"
                                                       " \"$@\" spec mnt/ >/dev/null && ls mnt",
                                                   report);
      if (cannot_mount(result)) GTEST_SKIP() << result.err;
      EXPECT_EQ(result.status, 0) << report.name << ", " << mount << ": " << result.err;
      EXPECT_EQ(result.out, "C1.ltl\nC2.ltl\n") << report.name << ", " << mount;
      EXPECT_EQ(read_file(work / "marker"), "kept");
    }
  }
}

// The run is refused, and every file and folder, those in the mounts too, is still there.
void Program::expect_refused(const RefusedRun& row, const MountReport& report) const {
  for (const auto& entry : fs::directory_iterator(work / "..")) {
    if (entry.path().filename() != "work") fs::remove_all(entry);
  }
  fs::create_directories(work / "output");
  write_file(work / "spec", kLift);
  const ProcessResult result = run_with_mounts(
      "cd .. && mkdir D && echo kept >D/marker && " + row.layout + " || exit 2; " + row.mounts +
          " || exit 77; touch " + row.run_in + "/output/tableaux_raw.dot " + row.run_in +
          "/output/tableaux.dot; find . | sort; (cd " + row.run_in + " && exec \"$@\" " + row.spec +
          " ../D >/dev/null); status=$?; echo =; find . | sort; exit $status",
      report);
  if (cannot_mount(result)) GTEST_SKIP() << result.err;
  const std::string context = report.name + ": " + row.mounts;
  EXPECT_EQ(result.status, 1) << context;
  EXPECT_EQ(result.err, kLiftTrace +
                            "conflict-analyser: refusing to replace the conflict directory "
                            "\"../D\": " +
                            row.reason + "\n")
      << context;
  const size_t middle = result.out.find("=\n");
  EXPECT_EQ(result.out.substr(0, middle), result.out.substr(middle + 2)) << context;
}

// Each row lays out folders beside the working directory and mounts some, in the last rows in an
// overlay over two file systems on "../D"; each is run with the mounts told in every way.
TEST_F(Program, RefusesMountsAndWhatTheRunNeedsBelowTheConflictDirectory) {
  const std::string cwd = "it is or contains the working directory";
  const std::string overlay =
      mount_overlay("mkdir m && echo kept >marker", "D") + " && echo kept >D/upper";
  const RefusedRun rows[] = {
      {"mkdir -p D/w/output w && cp work/spec D/w", "mount --bind D/w w", "w", "spec", cwd},
      {"mkdir D/b", "mount --bind work D/b", "work", "spec", cwd},
      {"mkdir D/x && echo kept >D/x/marker", "mount --bind D/x work/output", "work", "spec",
       "it is or contains output/"},
      {"mkdir -p D/s specs && cp work/spec D/s", "mount --bind D/s specs", "work", "../specs/spec",
       "it is or contains the specification file"},
      {"mkdir -p D/b keep && echo kept >keep/marker", "mount --bind keep D/b", "work", "spec",
       "it contains the mount point \"../D/b\""},
      {"mkdir -p D/a/b/c keep && echo kept >keep/marker && echo kept >D/a/b/marker",
       "mount --bind keep D/a/b/c", "work", "spec", "it contains the mount point \"../D/a/b/c\""},
      {"mkdir -p D/sub D/a && echo kept >D/sub/marker", "mount --bind D/sub D/a", "work", "spec",
       "it contains the mount point \"../D/a\""},
      {"mkdir -p D/deep/m", "mount -t tmpfs none D/deep/m && echo kept >D/deep/m/marker", "work",
       "spec", "it contains the mount point \"../D/deep/m\""},
      {"echo kept >kept && touch D/f", "mount --bind kept D/f", "work", "spec",
       "it contains the mount point \"../D/f\""},
      {"true", overlay + " && mount -t tmpfs none D/m && echo kept >D/m/marker", "work", "spec",
       "it contains the mount point \"../D/m\""},
      {"mkdir keep && echo kept >keep/marker", overlay + " && mount --bind keep D/m", "work",
       "spec", "it contains the mount point \"../D/m\""}};
  for (const MountReport& report : kMountReports) {
    for (const RefusedRun& row : rows) expect_refused(row, report);
  }
}

// Where nothing tells the mounts, a file system mounted below is still seen by its device.
TEST_F(Program, WithoutMountsToldTheDevicesShowOtherFileSystems) {
  expect_refused({"mkdir -p D/m", "mount -t tmpfs none D/m && echo kept >D/m/marker", "work",
                  "spec", "it contains the mount point \"../D/m\""},
                 kDevicesOnly);
}

// Bind mounts from the same file system below the conflict directory "../D": an empty folder, a
// folder with a file and a file, deep in a chain of folders and just below D. Their sources lie
// beside D.
struct BoundBelow {
  std::string layout, mount, point;
  bool is_file;
};

std::vector<BoundBelow> bound_below() {
  const std::string sources = "mkdir -p empty keep && echo kept >keep/marker && echo kept >kept";
  std::vector<BoundBelow> rows;
  for (const std::string& folder : {"D" + repeated("/a", 20), std::string("D")}) {
    const std::string make_b = sources + " && mkdir -p " + folder + "/b";
    rows.push_back({make_b, "mount --bind empty " + folder + "/b", folder + "/b", false});
    rows.push_back({make_b, "mount --bind keep " + folder + "/b", folder + "/b", false});
    rows.push_back({sources + " && mkdir -p " + folder + " && touch " + folder + "/f",
                    "mount --bind kept " + folder + "/f", folder + "/f", true});
  }
  return rows;
}

std::string refused_mount_point(const std::string& point) {
  return "it contains the mount point \"../" + point + "\"";
}

// Where a way of telling mounts is missing, the next one answers; where one is there but fails, for
// want of a resource or a right, the run is refused before anything is removed, and the devices,
// which do not show a bind mount from the same file system, are never the test instead.
TEST_F(Program, RefusesWhereAWayOfTellingMountsFails) {
  struct Way {
    MountReport report;
    std::string reason;          // Where empty, the mount point is refused...
    bool refuses_files = false;  // ... or a bound file, as its mount cannot be told.
  };
  const std::string cannot_tell_top = "its mount cannot be told: ";
  const Way ways[] = {
      {{"handles barred", {"MOUNTS_TOLD_BY=handles", "FAIL_HANDLES=EPERM"}}, ""},
      {{"handles missing", {"MOUNTS_TOLD_BY=handles", "FAIL_HANDLES=ENOSYS"}}, ""},
      {{"handles failing", {"MOUNTS_TOLD_BY=handles", "FAIL_HANDLES=ENOMEM"}},
       cannot_tell_top + "Cannot allocate memory"},
      {{"/proc failing", {"MOUNTS_TOLD_BY=proc", "FAIL_FDINFO_OPENS=EMFILE"}},
       cannot_tell_top + "Too many open files"},
      {{"/proc refused", {"MOUNTS_TOLD_BY=proc", "FAIL_FDINFO_OPENS=EACCES"}},
       cannot_tell_top + "Permission denied"},
      // /proc is asked of a folder through the walk's own descriptor, of a file through one of
      // its own. The bound file is the only file in D.
      {{"O_PATH refused", {"MOUNTS_TOLD_BY=proc", "FAIL_PATH_OPENS=EACCES"}}, "", true}};
  for (const Way& way : ways) {
    for (const auto& [layout, mount, point, is_file] : bound_below()) {
      std::string reason = way.reason;
      if (reason.empty() && way.refuses_files && is_file) {
        reason = "the mount of \"../" + point + "\" cannot be told: Permission denied";
      } else if (reason.empty()) {
        reason = refused_mount_point(point);
      }
      expect_refused(
          {"rm D/marker && mkdir -p D/kept/sub && " + layout, mount, "work", "spec", reason},
          way.report);
    }
  }
  // An overlay without file handles, in a tmpfs that has them, and no /proc to ask.
  expect_refused({"true",
                  "mount -t tmpfs none D && echo kept >D/marker && " +
                      mount_overlay("echo kept >marker", "D/m", ",nfs_export=off"),
                  "work", "spec",
                  "the mount of \"../D/m\" cannot be told: neither its file handle nor /proc tells "
                  "it"},
                 {"handles without /proc", {"MOUNTS_TOLD_BY=handles", "FAIL_FDINFO_OPENS=ENOENT"}});
}

// A walk that holds nearly all the descriptors allowed (ulimit -n) has none left to ask /proc of
// an entry. Under each limit from too few to enough, each bind mount from the same file system
// gives a failure or a refusal with nothing removed, until it is refused as a mount point.
TEST_F(Program, KeepsTheConflictDirectoryWholeUnderEveryLimitOfOpenFiles) {
  if (test_support::built_with_sanitizer) {
    GTEST_SKIP()
        << "the sanitizer checks types through pipes of its own, which need descriptors"
           " that this test leaves none of, and reports an invalid type where it gets none";
  }
  // Each line: the limit, the status, whether the listing of all files is the same, the last
  // line of the error stream. Limits under which no program can be loaded give no line. The scan
  // ends at the first run that does not fail for want of descriptors.
  const std::string scan =
      "touch work/output/tableaux_raw.dot work/output/tableaux.dot work/err work/before work/after"
      " && find . | sort >work/before && n=2 && started= && while [ $n -lt 200 ]; do n=$((n + 1));"
      " (cd work && exec >/dev/null 2>err && ulimit -n $n && exec \"$@\" spec ../D); status=$?;"
      " [ $status = 127 ] && [ -z $started ] && continue; started=1;"
      " find . | sort >work/after; cmp -s work/before work/after && kept=kept || kept=changed;"
      " last=$(tail -n 1 work/err); echo \"$n $status $kept $last\";"
      " case $kept$last in kept*\"Too many open files\") ;; *) break ;; esac; done";
  for (const MountReport& report : kMountReports) {
    for (const auto& [layout, mount, point, is_file] : bound_below()) {
      fs::remove_all(work / "../D");
      const ProcessResult result =
          run_with_mounts("cd .. && mkdir D && for i in $(seq 50); do echo x >D/top$i; done && " +
                              layout + " || exit 2; " + mount + " || exit 77; " + scan,
                          report);
      if (cannot_mount(result)) GTEST_SKIP() << result.err;
      const std::string context = report.name + ": " + mount;
      ASSERT_EQ(result.status, 0) << context << ": " << result.err;
      const Words lines = test_support::lines_of(result.out);
      ASSERT_FALSE(lines.empty()) << context;
      bool cannot_tell = false;
      for (const std::string& line : lines) {
        EXPECT_THAT(line, testing::MatchesRegex("[0-9]+ 1 kept conflict-analyser: .*")) << context;
        cannot_tell |= line.ends_with("cannot be told: Too many open files");
      }
      EXPECT_THAT(lines.back(),
                  EndsWith(" 1 kept conflict-analyser: refusing to replace the conflict directory "
                           "\"../D\": " +
                           refused_mount_point(point)))
          << context;
      // The moment at which the walk has a descriptor for a folder but none for its entry in /proc.
      if (report.name == "/proc") {
        EXPECT_TRUE(cannot_tell) << context << ":\n" << result.out;
      }
    }
  }
}

// In an overlay over two file systems, each file tells the device of its layer. A conflict
// directory in it, new or from the lower layer, is replaced run after run, from a working
// directory inside the overlay or outside it, however the mounts are told.
TEST_F(Program, ReplacesAConflictDirectoryInAnOverlay) {
  struct Row {
    std::string run_in, directory, lower_layout;
  };
  const std::string old_files = " && mkdir -p G/sub && echo old >G/C9.ltl && echo old >G/sub/old";
  const Row rows[] = {{"mnt", "G", ""},
                      {"work", "../mnt/G", ""},
                      {"mnt", "G", old_files},
                      {"work", "../mnt/G", old_files}};
  for (const MountReport& report : kMountReports) {
    for (const auto& [run_in, directory, lower_layout] : rows) {
      const std::string run = "\"$@\" spec " + directory + " >/dev/null";
      const ProcessResult result = run_with_mounts(
          "cd .. && " + mount_overlay("mkdir output && cp ../work/spec ." + lower_layout, "mnt") +
              " || exit 77; cd " + run_in + " && " + run + " && " + run + " && ls -A " + directory,
          report);
      if (cannot_mount(result)) GTEST_SKIP() << result.err;
      const std::string row = report.name + ", " + run_in + ": " + directory + lower_layout;
      EXPECT_EQ(result.status, 0) << row << ": " << result.err;
      EXPECT_EQ(result.out, "C1.ltl\nC2.ltl\n") << row;
    }
  }
}

// A conflict directory "c" that is a chain of folders "d", each holding a file "f". Deeper than a
// path may be, it is beyond std::filesystem, so `rm` removes what a run leaves of it.
class DeepConflictDirectory : public Program {
 protected:
  ~DeepConflictDirectory() override { test_support::run_process({"rm", "-rf", "c"}, work); }

  void lay_out_chain(int depth) const {
    fs::create_directory(work / "c");
    Main::Descriptor level = Main::open_directory(work / "c");
    for (int i = 0; i < depth; ++i) {
      mkdirat(level.get(), "d", 0700);
      level = Main::Descriptor(openat(level.get(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (!level ||
          !Main::Descriptor(openat(level.get(), "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0600))) {
        throw std::system_error(errno, std::system_category(), "cannot lay out the chain");
      }
    }
  }

  // How many folders of the chain, from the top down, are still there with their file.
  int intact_levels() const {
    int count = 0;
    Main::Descriptor level = Main::open_directory(work / "c");
    for (;;) {
      level = Main::Descriptor(openat(level.get(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (!level || faccessat(level.get(), "f", F_OK, AT_SYMLINK_NOFOLLOW) != 0) return count;
      ++count;
    }
  }

  // The run on "c" after the shell commands `limits`.
  ProcessResult run_limited(const std::string& limits) const {
    return run_command({"sh", "-c", limits + " && exec \"$0\" spec c", ANALYSER_PROGRAM});
  }
};

// Each level takes a descriptor and a little memory. A walk that kept at each level its path from
// the top would take memory that grows with the square of the depth: over 400 MB for 3,000 levels.
TEST_F(DeepConflictDirectory, IsReplacedInLittleMemory) {
  rlimit open_files{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &open_files), 0);
  const int depth = static_cast<int>(std::min<rlim_t>(10'000, open_files.rlim_max - 32));
  if (depth < 3'000) GTEST_SKIP() << "a process may open only " << open_files.rlim_max << " files";
  lay_out_chain(depth);
  // The lift alone runs in 8 MiB of address space. The sanitizer reserves terabytes.
  const std::string memory = test_support::built_with_sanitizer ? "" : " && ulimit -v 262144";
  const ProcessResult result = run_limited("ulimit -n \"$(ulimit -Hn)\"" + memory);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, kLiftLog);
  EXPECT_EQ(result.err, kLiftTrace);
  EXPECT_EQ(files_in("c"), lift_files("->"));
}

// The check of the whole tree meets the limit before anything is removed.
TEST_F(DeepConflictDirectory, DeeperThanTheOpenFilesAllowedIsKeptWhole) {
  lay_out_chain(200);
  expect_failure(run_limited("ulimit -n 64"), log_before("All the"),
                 "c: cannot remove directory: Too many open files\n");
  EXPECT_EQ(intact_levels(), 200);
}

TEST_F(Program, RefusesToRemoveWhatTheRunNeeds) {
  fs::create_directories(work / "specs/inner");
  fs::create_directory(work / "links");
  fs::rename(work / "spec", work / "specs/inner/spec");
  fs::create_symlink("../specs/inner/spec", work / "links/spec");
  fs::create_directory_symlink(".", work / "here");
  fs::create_directory_symlink("specs/inner", work / "inner");
  const std::string cwd = "is or contains the working directory\n";
  const std::string spec = "is or contains the specification file\n";
  for (const auto& [directory, reason] :
       TextPairs{{"", "its name is empty\n"},
                 {".", cwd},
                 {"..", cwd},
                 {work, cwd},
                 {"here/.", cwd},
                 {"new/..", cwd},
                 {"new/../..", cwd},
                 {"inner/../..", cwd},
                 {"/", "it is the root\n"},
                 {"inner" + repeated("/..", 40), "it is the root\n"},
                 {"specs", spec},
                 {"links/", spec},
                 {"links/spec", spec},
                 {"here/output", "contains output/\n"}}) {
    const ProcessResult result = run({"links/spec", directory});
    expect_failure(result, log_before("All the"), "refusing to replace the conflict directory");
    EXPECT_THAT(result.err, EndsWith(reason));
    ASSERT_TRUE(exists(work / "links/spec") && exists(work / "output/tableaux.dot")) << directory;
    ASSERT_FALSE(exists(work / "new")) << directory;
  }
}

// A pipe lies in no directory; a file redirected to the standard input keeps its protection.
TEST_F(Program, SpecificationsOnTheStandardInput) {
  for (const std::string command : {"cat spec | \"$0\" /dev/stdin c", "\"$0\" <(cat spec) c"}) {
    fs::remove_all(work / "c");
    EXPECT_EQ(run_command({"bash", "-c", command, ANALYSER_PROGRAM}).status, 0) << command;
    EXPECT_EQ(files_in("c"), lift_files("->")) << command;
  }
  fs::create_directory(work / "specs");
  fs::rename(work / "spec", work / "specs/spec");
  expect_failure(run_command({"sh", "-c", "\"$0\" /dev/stdin specs <specs/spec", ANALYSER_PROGRAM}),
                 log_before("All the"),
                 "refusing to replace the conflict directory \"specs\": it is or contains the "
                 "specification file\n");
  EXPECT_TRUE(exists(work / "specs/spec"));
}

TEST_F(Program, TraceLinesKeepTheirPlaceInOneFile) {
  std::string expected = kLiftLog;
  expected.insert(expected.find("#RESPONSE"), kLiftTrace);
  EXPECT_EQ(run_redirected("2>&1").out, expected);
}

TEST_F(Program, WritesNegationsExclusiveOrAndAwkwardNames) {
  EXPECT_EQ(run_on("DOM\nG !(true == x')\nGOAL\nG (true != x')").status, 0);
  EXPECT_EQ(files_in("c").at("C1.ltl"),
            "F (((~Qtrue & ~QxP) | (Qtrue & QxP)))\n" +
                repeated("F (((~Qtrue & ~QxP) | (Qtrue & QxP))) & G (~(Qtrue <-> QxP))\n", 2));
}

TEST_F(Program, SurvivesDeepAndWideSpecifications) {
  // The labels of a deep formula are quadratic in its depth.
  fs::create_symlink("/dev/null", work / "output/tableaux_raw.dot");
  fs::create_symlink("/dev/null", work / "output/tableaux.dot");
  std::string wide;
  for (int i = 0; i < 20'000; ++i) wide += "p" + std::to_string(i) + ";";
  for (const std::string& formulas :
       {repeated("!", 12'000) + "p", repeated("X", 2'000) + "p", wide}) {
    write_file(work / "spec", "DOM\n" + formulas);
    EXPECT_EQ(run_redirected(">/dev/null").status, 0);
    EXPECT_EQ(files_in("c").size(), 1);
  }
}

TEST_F(Program, ExamplesGiveTheirVerdictsAndValidDot) {
  for (const auto& [name, verdict] : TextPairs{{"mine-pump", "\nF ((high_water && methane))\n"},
                                               {"lift", "All the conflicts"},
                                               {"power-no-conflict", "No WEAK"},
                                               {"alarm-inconsistent", "STRONG"}}) {
    const ProcessResult result = run({EXAMPLES_DIRECTORY "/" + name + ".spec", "c"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, HasSubstr(verdict));
    for (const auto& [file, text] : files_in("output")) {
      EXPECT_TRUE(graphviz_accepts(text)) << name << ": " << file;
    }
  }
  // Too large a graph to lay out quickly.
  EXPECT_THAT(run({EXAMPLES_DIRECTORY "/arbiter.spec", "c"}).out, HasSubstr("All the conflicts"));
}

// The removal checks each directory as it opens it, apart from any check made before, so that one
// moved or mounted in meanwhile is not crossed. Links are removed, not followed.
TEST(DirectoryTree, EmptyingChecksEachEntryAndADirectoryBeforeGoingIn) {
  const test_support::TempDir temporary;
  const fs::path top = temporary / "top", outside = temporary / "outside";
  const auto lay_out = [&] {
    for (const fs::path& folder : {top / "outer/inner", top / "guarded", outside}) {
      fs::create_directories(folder);
      write_file(folder / "file", "");
    }
    if (!is_symlink(top / "link")) fs::create_directory_symlink("../outside", top / "link");
  };
  lay_out();
  const Main::Descriptor descriptor = Main::open_directory(top);
  const Main::FileId guarded = Main::status_of(top / "guarded", false)->id;
  const auto refuse_guarded = [&](const Main::FileStatus& status, const Main::EntryPath&) {
    if (status.id == guarded) throw std::runtime_error("guarded");
  };
  EXPECT_THROW(Main::empty_tree(descriptor, refuse_guarded), std::runtime_error);
  EXPECT_TRUE(exists(top / "guarded/file"));

  lay_out();
  Words checked;
  Main::empty_tree(descriptor, [&](const Main::FileStatus&, const Main::EntryPath& place) {
    checked.push_back(place.path());
  });
  std::sort(checked.begin(), checked.end());
  EXPECT_EQ(checked,
            Words({"guarded", "guarded/file", "link", "outer", "outer/inner", "outer/inner/file"}));
  EXPECT_TRUE(fs::is_empty(top));
  EXPECT_TRUE(exists(outside / "file"));
}

TEST(Console, DurationText) {
  const std::pair<int64_t, const char*> rows[] = {{0, "0s"},           {3, "0.000003s"},
                                                  {1'250, "0.00125s"}, {500'000, "0.5s"},
                                                  {20'000'000, "20s"}, {-10'010'000, "-10.01s"}};
  for (const auto& [microseconds, text] : rows) {
    EXPECT_EQ(Console::duration_text(std::chrono::microseconds(microseconds)), text);
  }
}

}  // namespace
