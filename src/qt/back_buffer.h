#pragma once

#include <QImage>
#include <QSize>

namespace zorvik {

/// An opaque (RGB32) image of `devicePixels` (device pixels) of undefined
/// content, for a panel's back buffer. Where it spans at least one huge
/// memory page its pixels live in memory the kernel is asked to back with
/// huge pages: a chart panel of a full-HD screen is then touched with a
/// handful of page faults instead of hundreds, which on a virtual machine
/// is a visible part of the start. Anything smaller, or where that memory
/// cannot be had, is an ordinary image.
QImage backBufferImage(QSize devicePixels);

}  // namespace zorvik
