#pragma once

namespace dc {

int stopRequestFd();

}  // namespace dc
