#pragma once

#include <QPixmap>
#include <QSize>

namespace zorvik {

/// A pixmap of `devicePixels` (device pixels), opaque and of undefined
/// content, for a panel's back buffer. Where it spans at least one huge
/// memory page its pixels live in memory the kernel is asked to back with
/// huge pages: a chart panel of a full-HD screen is then touched with a
/// handful of page faults instead of hundreds, which on a virtual machine
/// is a visible part of the start. Anything smaller, or where that memory
/// cannot be had, is an ordinary pixmap.
QPixmap backBufferPixmap(QSize devicePixels);

}  // namespace zorvik
