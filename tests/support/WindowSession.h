#pragma once

#include <functional>
#include <string>
#include <vector>

// One run of the real editor under the test display: a private copy of the
// default world, the program started there, real input through xdotool,
// screenshots, and a guaranteed end of the process.
class WindowSession
{
public:
    // Copies the build's default world into a fresh temporary folder.
    WindowSession();
    // Ends the program if it still runs and removes the temporary world.
    ~WindowSession();

    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // The temporary world folder (the program's working directory).
    const std::string& dir() const { return worldDir; }
    void writeFile(const std::string& relative, const std::string& content);
    std::string readFile(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    void removeFile(const std::string& relative);

    // Starts the program in the world folder; standard output and error go to
    // files. After the program has ended it may be started again there.
    // A launcher, when given, is run with the program's path appended to its
    // arguments (e.g. strace injecting faults).
    void start(const std::vector<std::string>& launcher = {});
    bool running();

    // Waits until the named log file in the world folder holds the text.
    bool waitForLog(const std::string& text, double seconds, const std::string& log = "Ogre.log");
    // Waits until the render window is mapped; fills windowId and its geometry.
    bool waitForWindow(double seconds);
    // Waits until a visible window of this process with the exact title is
    // mapped; returns its id, or an empty string.
    std::string waitForWindowTitled(const std::string& title, double seconds);
    // Ends the program at once with SIGKILL, as a crash or a kill would, and
    // waits for it to be gone.
    void killNow();
    // Waits for the process to end; returns its exit status, or -1 after killing
    // it when it did not end in time (or -2 - signal when a signal ended it).
    int waitExit(double seconds);

    // Frames the editor has drawn since it started (it keeps the count in a
    // file the session names; frames are counted from the ready line on);
    // -1 before it has written one.
    long frames() const;
    // Waits until the editor has drawn n more frames than when called. False
    // when the time is up or the program has ended meanwhile.
    bool waitForFrames(int n, double seconds);

    // Input, in window coordinates.
    void moveMouse(int x, int y);
    void closeWindow();
    // A click at window coordinates of another window of the program (a dialog).
    void clickIn(const std::string& window, int x, int y);

    // Saves a screenshot of the window as PNG under the test artifacts folder
    // and returns its path.
    std::string screenshot(const std::string& name);

    std::string stdoutText() const;
    std::string stderrText() const;

    std::string windowId;
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;

private:
    std::string worldDir;
    std::string frameFile;  // beside the world folder: nothing the world holds
    int pid = -1;
    int exitStatus = 0;
    bool exited = false;
    bool launched = false;  // started below a launcher
};

// Runs a command line (test use only: fixed programs and numbers) and returns
// its standard output.
std::string runCommand(const std::string& cmd);

// Folder where window tests keep screenshots for a person to look at.
std::string artifactsDir();

// Mean and standard deviation of the grey level over an image file, and the
// number of distinct colours in a coarse histogram; used to tell a drawn
// scene from a black or one-colour window.
struct ImageStats
{
    double mean = 0;
    double stddev = 0;
    int colours = 0;
};
ImageStats imageStats(const std::string& path);
