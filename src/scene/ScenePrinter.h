#pragma once

#include <string>
#include <string_view>

#include "scene/SceneRecords.h"
#include "Kafle.h"

namespace kafle
{

// Prints scene records as the scene file's text, byte for byte as the
// writer's XML library printed the same scene: four spaces a level, leaf
// elements closed with " />", a newline after the root, no declaration,
// attributes in the writer's order. No engine and no XML document: any
// thread (the save worker prints a 50,000-object scene in a fraction of
// the time a document takes to build).
namespace ScenePrinter
{

// The whole file.
std::string text(const SceneRecords& records);

// An attribute as the XML library prints it: ` name="value"`, or with
// single quotes when the value holds a double quote; & < > " ' written as
// entities, bytes below 32 as &#xHH;, every other byte as it is (UTF-8
// passes through); a value ends at a NUL byte, as the library cuts it.
void appendAttribute(std::string& out, const char* name, std::string_view value);

} // namespace ScenePrinter

} // namespace kafle
