/*
 * Runs the editor as a child process in a private copy of the default world and plays its user
 * through xdotool, ImageMagick and Xlib. start() forks the program into a process group of its
 * own; running() notices its end and records it in exited and exitStatus, which the waits and the
 * kills go by. The waits poll files, windows or the process until a deadline, and those for logs,
 * windows and frames give up early once the program has ended. waitForWindow() has to succeed
 * before the mouse, screenshot and close calls, because it fills in the windowId they use.
 */
#include "support/WindowSession.h"

// before the X11 headers, whose macros clash with its names
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace
{

void sleepSeconds(double s)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// Steady clock, so a change of the system time cannot stretch or cut short a deadline built from
// it.
double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Returns what the command printed on standard output and drops its exit status: a command that
// could not start and one that printed nothing both give an empty string. pclose waits for the
// command to end.
std::string runCommand(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

std::string artifactsDir()
{
    // The folder is created before canonical() is called, which throws for a path that does not
    // exist.
    std::string dir = std::string(KAFLE_WORLD_DIR) + "/../test-artifacts";
    fs::create_directories(dir);
    return fs::canonical(dir).string();
}

WindowSession::WindowSession()
{
    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/kafle-world-XXXXXX";
    if (!mkdtemp(tmpl))
        throw std::runtime_error("WindowSession: cannot make a temporary folder");
    worldDir = tmpl;
    // Beside the world folder, not in it, so removing the folder does not remove it; the
    // destructor deletes it separately.
    frameFile = worldDir + ".frames";
    fs::copy(KAFLE_WORLD_DIR, worldDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

WindowSession::~WindowSession()
{
    // The negative pid kills the whole group, so a program below a launcher goes too; waitpid then
    // reaps the child.
    if (pid > 0 && !exited)
    {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // Errors go into ec and are ignored: a log that was never written must not throw out of a
    // destructor.
    std::error_code ec;
    // a failed test keeps the editor's log beside its screenshots: the world
    // folder goes with the session
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        if (::testing::Test::HasFailure())
            fs::copy_file(worldDir + "/Ogre.log",
                          artifactsDir() + "/" + test->test_suite_name() + "." + test->name() + ".Ogre.log",
                          fs::copy_options::overwrite_existing, ec);
    fs::remove_all(worldDir, ec);
    fs::remove(frameFile, ec);
}

void WindowSession::writeFile(const std::string& relative, const std::string& content)
{
    std::ofstream(worldDir + "/" + relative, std::ios::binary) << content;
}

// A file that cannot be opened reads as empty, which lets waitForLog() poll a log before it
// exists.
std::string WindowSession::readFile(const std::string& relative) const
{
    std::ifstream in(worldDir + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WindowSession::exists(const std::string& relative) const
{
    return fs::exists(worldDir + "/" + relative);
}

void WindowSession::removeFile(const std::string& relative)
{
    fs::remove(worldDir + "/" + relative);
}

void WindowSession::start(const std::vector<std::string>& launcher)
{
    // A desktop's window manager has always made the WM_DELETE_WINDOW atom by
    // the time a program starts; the bare test display has not, and the
    // engine only looks the atom up. Make it, as the desktop would.
    if (Display* d = XOpenDisplay(nullptr))
    {
        XInternAtom(d, "WM_DELETE_WINDOW", False);
        XInternAtom(d, "WM_PROTOCOLS", False);
        XCloseDisplay(d);
    }
    // Made before the fork: the child only calls exec.
    std::vector<char*> args;
    // The pointers refer to the caller's strings and stay valid up to exec. A launcher {"a", "b"}
    // gives a, b, the editor's binary, null.
    for (const std::string& a : launcher)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(const_cast<char*>(KAFLE_BINARY));
    args.push_back(nullptr);
    launched = !launcher.empty();
    // a count left by an earlier run in this folder must not answer a wait
    std::error_code ec;
    fs::remove(frameFile, ec);
    // A session may start the program again in the same folder after it ended.
    exited = false;
    exitStatus = 0;
    pid = fork();
    if (pid < 0)
        throw std::runtime_error("WindowSession: fork failed");
    if (pid == 0)
    {
        // Parent and child both set the group, so it exists whichever runs first: the child has it
        // before exec, and the parent can kill -pid as soon as start() returns.
        setpgid(0, 0);
        // _exit skips the exit handlers and stream buffers inherited from the test process. Status
        // 126 means the folder could not be entered, 127 that exec failed.
        if (chdir(worldDir.c_str()) != 0)
            _exit(126);
        // Opened after chdir, so the relative names land in the world folder.
        int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, STDIN_FILENO);
        setenv("KAFLE_UNATTENDED", "1", 1);
        setenv("KAFLE_FRAME_FILE", frameFile.c_str(), 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    setpgid(pid, pid);
}

bool WindowSession::running()
{
    // Once reaped, the pid may belong to another process, so it is not waited for again.
    if (pid <= 0 || exited)
        return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
    {
        exited = true;
        // A normal exit keeps its code; a signal gives -2 minus its number, so signal 11 becomes
        // -13 and never collides with the -1 of waitExit().
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -2 - WTERMSIG(status);
        return false;
    }
    return true;
}

bool WindowSession::waitForLog(const std::string& text, double seconds, const std::string& log)
{
    double end = now() + seconds;
    while (now() < end)
    {
        if (readFile(log).find(text) != std::string::npos)
            return true;
        // Read once more, since the program may have written the text between the look above and
        // its end.
        if (!running())
            return readFile(log).find(text) != std::string::npos;
        sleepSeconds(0.1);
    }
    return false;
}

long WindowSession::frames() const
{
    // The editor rewrites the count in place while this reads it: a read
    // that met the write half done is not equal to the next one.
    auto read = [&] {
        const int fd = open(frameFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1L;
        char text[32] = {};
        const ssize_t n = pread(fd, text, sizeof text - 1, 0);
        close(fd);
        // The newline marks a complete count: "12" read out of "123\n" is refused.
        if (n <= 0 || text[n - 1] != '\n')
            return -1L;
        return std::strtol(text, nullptr, 10);
    };
    // Accepts a value only when two reads in a row agree; -1 twice means there is no count yet.
    // After ten retries the latest read is returned as it is.
    long last = read();
    for (int tries = 0; tries < 10; ++tries)
    {
        const long again = read();
        if (again == last)
            return last;
        last = again;
    }
    return last;
}

bool WindowSession::waitForFrames(int n, double seconds)
{
    // A missing count (-1) is taken as 0; otherwise a wait for 3 frames would already end at a
    // count of 2.
    const long from = std::max(frames(), 0L);
    const double end = now() + seconds;
    while (now() < end)
    {
        if (frames() >= from + n)
            return true;
        if (!running())
            return false;
        // a frame takes 20 ms or more under the software renderer
        sleepSeconds(0.01);
    }
    return frames() >= from + n;
}

std::string WindowSession::waitForWindowTitled(const std::string& title, double seconds)
{
    double end = now() + seconds;
    while (now() < end && running())
    {
        // the program itself, or below a launcher: any process of its group
        std::string pids = std::to_string(pid);
        // The launcher leads the group, so its pid is also the group number that pgrep lists.
        if (launched)
            pids = runCommand("pgrep -g " + std::to_string(pid));
        std::istringstream each(pids);
        std::string one;
        while (each >> one)
        {
            // The title is used as a regular expression anchored at both ends, inside single
            // quotes.
            std::istringstream lines(runCommand("xdotool search --onlyvisible --pid " + one + " --name '^" + title +
                                                "$' 2>/dev/null"));
            std::string id;
            if (std::getline(lines, id) && !id.empty())
                return id;
        }
        sleepSeconds(0.2);
    }
    return "";
}

bool WindowSession::waitForWindow(double seconds)
{
    std::string id = waitForWindowTitled("OGRE Render Window", seconds);
    if (id.empty())
        return false;
    windowId = id;
    std::istringstream geo(runCommand("xdotool getwindowgeometry --shell " + id));
    std::string line;
    while (std::getline(geo, line))
    {
        // The output is KEY=value lines; keys other than the four below are ignored.
        auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string k = line.substr(0, eq);
        int v = std::atoi(line.c_str() + eq + 1);
        if (k == "X") windowX = v;
        if (k == "Y") windowY = v;
        if (k == "WIDTH") windowWidth = v;
        if (k == "HEIGHT") windowHeight = v;
    }
    return true;
}

void WindowSession::killNow()
{
    // running() reaps a program that has already ended, which keeps its real exit status.
    if (!running())
        return;
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    exited = true;
    exitStatus = -2 - SIGKILL;
}

// Gives -1 both when nothing was started and when the time ran out; in the latter case the group
// is killed first.
int WindowSession::waitExit(double seconds)
{
    double end = now() + seconds;
    while (now() < end)
    {
        if (!running())
            return exited ? exitStatus : -1;
        sleepSeconds(0.1);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    exited = true;
    exitStatus = -1;
    return -1;
}

void WindowSession::moveMouse(int x, int y)
{
    runCommand("xdotool mousemove --window " + windowId + " " + std::to_string(x) + " " + std::to_string(y));
}

// Takes any window id, so it also reaches windows other than the render window.
void WindowSession::clickIn(const std::string& window, int x, int y)
{
    runCommand("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
               " click 1");
}

void WindowSession::closeWindow()
{
    // What a window manager's close button sends: a WM_DELETE_WINDOW message.
    // (xdotool's windowclose destroys the window outright instead.)
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    Window w = Window(std::strtoul(windowId.c_str(), nullptr, 10));
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", True);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    XSendEvent(d, w, False, NoEventMask, &ev);
    XFlush(d);
    XCloseDisplay(d);
}

// Returns the path whether or not the capture worked.
std::string WindowSession::screenshot(const std::string& name)
{
    std::string path = artifactsDir() + "/" + name + ".png";
    // A crashed client can wedge the X server; never wait on it for ever.
    runCommand("timeout 30 import -window " + windowId + " " + path + " 2>/dev/null");
    return path;
}

std::string WindowSession::stdoutText() const
{
    return readFile("stdout.txt");
}

std::string WindowSession::stderrText() const
{
    return readFile("stderr.txt");
}

ImageStats imageStats(const std::string& path)
{
    ImageStats s;
    // The space ending the first format separates the deviation from the colour count printed by
    // the second command, as in "0.25 0.1 37".
    std::istringstream in(runCommand("convert " + path +
                                     " -colorspace gray -format '%[fx:mean] %[fx:standard_deviation] ' info: 2>/dev/null;"
                                     " convert " + path + " -posterize 16 -format '%k' info: 2>/dev/null"));
    in >> s.mean >> s.stddev >> s.colours;
    return s;
}
