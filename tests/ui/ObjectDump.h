#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace quiremont::test {

// Every object under `root` as a person or a screen reader meets it, one line each, in
// the order of the object tree: class, object name, geometry and size limits, font,
// the palette colours that differ from the application's, accessible name and
// description, text, tooltip, pictures (as a digest of their pixels), visibility,
// enabled, focus policy, and for frames and layouts their bevel and margins. A last
// line gives the keyboard's tab order from `root`.
//
// `name` turns an object name into the one written, so that two pages whose controls
// have names of their own can be laid side by side; by default names are kept.
using NameMapping = std::function<QString(const QString&)>;
QStringList DumpObjects(const QObject& root, const NameMapping& name = {});

}  // namespace quiremont::test
