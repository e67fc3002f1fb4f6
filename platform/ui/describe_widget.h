#pragma once

#include "platform/level/describe.h"
#include "platform/ui/widget.h"

namespace gunsim {

/// Lists the layout fields every widget shares, first among a widget's fields.
template <class T>
void describeWidget(Describe<T>& d) {
  d.field("anchor", &Widget::anchor)
      .field("offset", &Widget::offset)
      .field("size", &Widget::size)
      .field("color", &Widget::color)
      .field("layer", &Widget::layer);
}

}  // namespace gunsim
