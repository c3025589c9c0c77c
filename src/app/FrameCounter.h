#pragma once

#include <OgreFrameListener.h>

#include <cstdint>
#include <string>
#include "Kafle.h"

namespace kafle
{

// The number of frames drawn, kept in a file for a program that drives the
// editor from outside (the window tests): it can wait for frames, which read
// its input and draw the result, instead of guessing a time. Off unless
// KAFLE_FRAME_FILE names the file; then each frame, after the picture is
// shown, rewrites the file's few bytes in place: a decimal count and a line
// end. No flush to disk: the reader is on the same machine.
class FrameCounter : public Ogre::FrameListener
{
public:
    // The file named by KAFLE_FRAME_FILE, or none.
    FrameCounter();
    explicit FrameCounter(const std::string& path);
    ~FrameCounter() override;

    FrameCounter(const FrameCounter&) = delete;
    FrameCounter& operator=(const FrameCounter&) = delete;

    bool frameEnded(const Ogre::FrameEvent& evt) override;

    uint64_t frames() const { return count; }

private:
    void open(const std::string& path);
    void write();

    int fd = -1;
    uint64_t count = 0;
};

} // namespace kafle
