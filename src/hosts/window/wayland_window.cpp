#include "hosts/window/wayland_window.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <algorithm>
#include <cstring>

#include "hosts/window/library_function.h"

namespace dc {

namespace {

// Compositors hold one buffer while the next is drawn; a third covers one
// that is slow to give a buffer back.
constexpr size_t mostBuffers = 3;

// Past this many rectangles a buffer's missed ones are kept as the one
// that holds them all.
constexpr size_t mostMissed = 32;

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

}  // namespace

// The few calls of libwayland-client the buffers make, from the copy SDL has
// loaded already; the requests themselves are marshalled by number.
struct WaylandWindow::Client {
  void* library = loadedLibrary("libwayland-client.so.0");
  decltype(wl_proxy_marshal_flags)* marshal = DEBTCLOCK_FROM(library, wl_proxy_marshal_flags);
  decltype(wl_proxy_add_listener)* addListener = DEBTCLOCK_FROM(library, wl_proxy_add_listener);
  decltype(wl_proxy_get_version)* version = DEBTCLOCK_FROM(library, wl_proxy_get_version);
  decltype(wl_proxy_create_wrapper)* wrap = DEBTCLOCK_FROM(library, wl_proxy_create_wrapper);
  decltype(wl_proxy_wrapper_destroy)* unwrap = DEBTCLOCK_FROM(library, wl_proxy_wrapper_destroy);
  decltype(wl_proxy_set_queue)* setQueue = DEBTCLOCK_FROM(library, wl_proxy_set_queue);
  decltype(wl_proxy_destroy)* destroy = DEBTCLOCK_FROM(library, wl_proxy_destroy);
  decltype(wl_display_create_queue)* createQueue = DEBTCLOCK_FROM(library, wl_display_create_queue);
  decltype(wl_event_queue_destroy)* destroyQueue = DEBTCLOCK_FROM(library, wl_event_queue_destroy);
  decltype(wl_display_roundtrip_queue)* roundtrip =
      DEBTCLOCK_FROM(library, wl_display_roundtrip_queue);
  decltype(wl_display_dispatch_queue_pending)* dispatchPending =
      DEBTCLOCK_FROM(library, wl_display_dispatch_queue_pending);
  decltype(wl_display_flush)* flush = DEBTCLOCK_FROM(library, wl_display_flush);
  const wl_interface* registryInterface = DEBTCLOCK_FROM(library, wl_registry_interface);
  const wl_interface* shmInterface = DEBTCLOCK_FROM(library, wl_shm_interface);
  const wl_interface* poolInterface = DEBTCLOCK_FROM(library, wl_shm_pool_interface);
  const wl_interface* bufferInterface = DEBTCLOCK_FROM(library, wl_buffer_interface);
  const wl_interface* compositorInterface = DEBTCLOCK_FROM(library, wl_compositor_interface);
  const wl_interface* subcompositorInterface = DEBTCLOCK_FROM(library, wl_subcompositor_interface);
  const wl_interface* surfaceInterface = DEBTCLOCK_FROM(library, wl_surface_interface);
  const wl_interface* subsurfaceInterface = DEBTCLOCK_FROM(library, wl_subsurface_interface);
  const wl_interface* regionInterface = DEBTCLOCK_FROM(library, wl_region_interface);
  const wl_interface* outputInterface = DEBTCLOCK_FROM(library, wl_output_interface);

  bool complete() const {
    return marshal && addListener && version && wrap && unwrap && setQueue && destroy &&
           createQueue && destroyQueue && roundtrip && dispatchPending && flush &&
           registryInterface && shmInterface && poolInterface && bufferInterface &&
           compositorInterface && subcompositorInterface && surfaceInterface &&
           subsurfaceInterface && regionInterface && outputInterface;
  }

  // A request that makes no object; `flags` may end the proxy.
  template <typename... Arguments>
  void request(void* proxy, uint32_t opcode, uint32_t flags, Arguments... arguments) const {
    auto* object = static_cast<wl_proxy*>(proxy);
    marshal(object, opcode, nullptr, version(object), flags, arguments...);
  }
  // A request that makes an object of `type`.
  template <typename... Arguments>
  void* make(void* proxy, uint32_t opcode, const wl_interface* type, Arguments... arguments) const {
    auto* object = static_cast<wl_proxy*>(proxy);
    return marshal(object, opcode, type, version(object), 0, nullptr, arguments...);
  }
};

// One shared-memory buffer, in its own pool, and the surface SDL paints
// through.
struct WaylandWindow::Buffer {
  const Client* client = nullptr;
  const SdlLibrary* sdl = nullptr;
  void* buffer = nullptr;  // wl_buffer
  void* pixels = MAP_FAILED;
  size_t bytes = 0;
  SDL_Surface* surface = nullptr;
  bool busy = false;  // the compositor reads it
  bool whole = true;  // never drawn yet
  // What the buffers shown since this one was last have drawn.
  std::vector<SDL_Rect> missed;

  void miss(const SDL_Rect& rect) {
    if (missed.size() < mostMissed) return missed.push_back(rect);
    SDL_Rect all = rect;
    for (const SDL_Rect& other : missed) all = joined(all, other);
    missed.assign(1, all);
  }

  // Copies what it missed from `newest`, the buffer shown last.
  void catchUp(const Buffer& newest, int stride) {
    for (const SDL_Rect& rect : missed)
      for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const size_t offset = static_cast<size_t>(y) * stride + static_cast<size_t>(rect.x) * 4;
        std::memcpy(static_cast<uint8_t*>(pixels) + offset,
                    static_cast<const uint8_t*>(newest.pixels) + offset,
                    static_cast<size_t>(rect.w) * 4);
      }
    missed.clear();
  }

  ~Buffer() {
    if (surface != nullptr) sdl->FreeSurface(surface);
    if (buffer != nullptr) client->request(buffer, WL_BUFFER_DESTROY, WL_MARSHAL_FLAG_DESTROY);
    if (pixels != MAP_FAILED) munmap(pixels, bytes);
  }

  static void released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
};

// A monitor the compositor offers, and its scale.
struct WaylandWindow::Output {
  const Client* client = nullptr;
  void* output = nullptr;  // wl_output
  uint32_t name = 0;       // the registry's
  int scale = 1;

  ~Output() {
    if (output != nullptr) client->destroy(static_cast<wl_proxy*>(output));
  }

  static void scaled(void* data, wl_output*, int32_t factor) {
    static_cast<Output*>(data)->scale = std::max(factor, 1);
  }
};

// What the compositor tells the window: its globals as they come and go,
// and the outputs the picture enters and leaves.
struct WaylandWindow::Events {
  static void announced(void* data, wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version);
  static void withdrawn(void* data, wl_registry* registry, uint32_t name);
  // The compositor names each output once for every binding of it: SDL's
  // are passed over.
  static void entered(void* data, wl_surface*, wl_output* output) {
    auto* window = static_cast<WaylandWindow*>(data);
    if (std::ranges::any_of(window->outputs_,
                            [&](const auto& own) { return own->output == output; }))
      window->entered_.push_back(output);
  }
  static void left(void* data, wl_surface*, wl_output* output) {
    std::erase(static_cast<WaylandWindow*>(data)->entered_, output);
  }
};

namespace {

constexpr wl_buffer_listener bufferListener{&WaylandWindow::Buffer::released};

void ignoreGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void ignoreMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void ignoreDone(void*, wl_output*) {}
// Bound at version 2, the first with the scale, so that no later event comes.
constexpr uint32_t outputVersion = 2;
constexpr wl_output_listener outputListener{
    &ignoreGeometry, &ignoreMode, &ignoreDone, &WaylandWindow::Output::scaled, nullptr, nullptr};
// Version 3 has surfaces take a buffer scale; the surface events of later
// versions are not asked for.
constexpr uint32_t compositorVersion = 3;
constexpr wl_surface_listener surfaceListener{&WaylandWindow::Events::entered,
                                              &WaylandWindow::Events::left};

template <typename Listener>
void listen(const WaylandWindow::Client& client, void* proxy, const Listener& listener,
            void* data) {
  client.addListener(static_cast<wl_proxy*>(proxy),
                     reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)), data);
}

// The idle-inhibit protocol's two interfaces, version 1: the manager makes
// an inhibitor for a surface; either is ended by its request 0.
constexpr uint32_t destroyRequest = 0;
constexpr uint32_t createInhibitorRequest = 1;
const wl_message inhibitorRequests[] = {{"destroy", "", nullptr}};
const wl_interface inhibitorInterface{"zwp_idle_inhibitor_v1", 1, 1, inhibitorRequests, 0, nullptr};
const wl_interface* createInhibitorTypes[] = {&inhibitorInterface, nullptr};
const wl_message idleManagerRequests[] = {{"destroy", "", nullptr},
                                          {"create_inhibitor", "no", createInhibitorTypes}};
const wl_interface idleManagerInterface{"zwp_idle_inhibit_manager_v1", 1, 2,
                                        idleManagerRequests,           0, nullptr};

// A bind names the interface and its version before the new object.
void* bind(const WaylandWindow::Client& client, wl_registry* registry, uint32_t name,
           const wl_interface* interface, uint32_t version = 1) {
  return client.marshal(reinterpret_cast<wl_proxy*>(registry), WL_REGISTRY_BIND, interface, version,
                        0, name, interface->name, version, nullptr);
}

constexpr wl_registry_listener registryListener{&WaylandWindow::Events::announced,
                                                &WaylandWindow::Events::withdrawn};

}  // namespace

void WaylandWindow::Events::announced(void* data, wl_registry* registry, uint32_t name,
                                      const char* interface, uint32_t version) {
  auto* window = static_cast<WaylandWindow*>(data);
  const Client& client = window->client_;
  if (window->shm_ == nullptr && std::strcmp(interface, "wl_shm") == 0)
    window->shm_ = bind(client, registry, name, client.shmInterface);
  if (window->compositor_ == nullptr && std::strcmp(interface, "wl_compositor") == 0)
    window->compositor_ = bind(client, registry, name, client.compositorInterface,
                               std::min(version, compositorVersion));
  if (window->subcompositor_ == nullptr && std::strcmp(interface, "wl_subcompositor") == 0)
    window->subcompositor_ = bind(client, registry, name, client.subcompositorInterface);
  if (window->idleManager_ == nullptr && std::strcmp(interface, idleManagerInterface.name) == 0)
    window->idleManager_ = bind(client, registry, name, &idleManagerInterface);
  if (std::strcmp(interface, "wl_output") == 0 && version >= outputVersion) {
    auto output = std::make_unique<Output>();
    output->client = &client;
    output->name = name;
    output->output = bind(client, registry, name, client.outputInterface, outputVersion);
    if (output->output == nullptr) return;
    listen(client, output->output, outputListener, output.get());
    window->outputs_.push_back(std::move(output));
  }
}

void WaylandWindow::Events::withdrawn(void* data, wl_registry*, uint32_t name) {
  auto* window = static_cast<WaylandWindow*>(data);
  std::erase_if(window->outputs_, [&](const std::unique_ptr<Output>& output) {
    if (output->name != name) return false;
    std::erase(window->entered_, output->output);
    return true;
  });
}

std::unique_ptr<WaylandWindow> WaylandWindow::of(SDL_Window* window, const SdlLibrary& sdl) {
  const auto wmInfo = DEBTCLOCK_FROM(loadedLibrary("libSDL2-2.0.so.0"), SDL_GetWindowWMInfo);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (wmInfo == nullptr || wmInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND)
    return nullptr;
  static const Client client;
  if (!client.complete()) return nullptr;
  std::unique_ptr<WaylandWindow> buffers(
      new WaylandWindow(client, sdl, info.info.wl.display, info.info.wl.surface));
  if (buffers->picture_ == nullptr) return nullptr;
  return buffers;
}

// The compositor's shared memory is looked up on a queue of our own, so that
// none of SDL's events are handled here.
WaylandWindow::WaylandWindow(const Client& client, const SdlLibrary& sdl, void* display,
                             void* surface)
    : client_(client), sdl_(sdl), display_(display), surface_(surface) {
  auto* wlDisplay = static_cast<wl_display*>(display_);
  wl_event_queue* queue = client_.createQueue(wlDisplay);
  if (queue == nullptr) return;
  queue_ = queue;
  void* wrapper = client_.wrap(wlDisplay);
  if (wrapper == nullptr) return;
  client_.setQueue(static_cast<wl_proxy*>(wrapper), queue);
  registry_ = client_.make(wrapper, WL_DISPLAY_GET_REGISTRY, client_.registryInterface);
  client_.unwrap(wrapper);
  if (registry_ == nullptr) return;
  listen(client_, registry_, registryListener, this);
  // The second round trip brings the outputs' scales.
  client_.roundtrip(wlDisplay, queue);
  client_.roundtrip(wlDisplay, queue);
  if (shm_ == nullptr || compositor_ == nullptr || subcompositor_ == nullptr) return;
  // The picture is a surface of its own above SDL's, which holds only a
  // black backdrop: SDL adds the whole window to the damage of every
  // commit on its surface, which would have the compositor draw all of it
  // again for every change.
  picture_ = client_.make(compositor_, WL_COMPOSITOR_CREATE_SURFACE, client_.surfaceInterface);
  if (picture_ == nullptr) return;
  listen(client_, picture_, surfaceListener, this);
  subsurface_ = client_.make(subcompositor_, WL_SUBCOMPOSITOR_GET_SUBSURFACE,
                             client_.subsurfaceInterface, picture_, surface_);
  client_.request(subsurface_, WL_SUBSURFACE_SET_DESYNC, 0);
  // Pointer and keys go to SDL's surface beneath.
  void* nowhere = client_.make(compositor_, WL_COMPOSITOR_CREATE_REGION, client_.regionInterface);
  client_.request(picture_, WL_SURFACE_SET_INPUT_REGION, 0, static_cast<wl_region*>(nowhere));
  client_.request(nowhere, WL_REGION_DESTROY, WL_MARSHAL_FLAG_DESTROY);
}

WaylandWindow::~WaylandWindow() {
  releaseAll();
  if (subsurface_ != nullptr)
    client_.request(subsurface_, WL_SUBSURFACE_DESTROY, WL_MARSHAL_FLAG_DESTROY);
  if (picture_ != nullptr) client_.request(picture_, WL_SURFACE_DESTROY, WL_MARSHAL_FLAG_DESTROY);
  if (subcompositor_ != nullptr)
    client_.request(subcompositor_, WL_SUBCOMPOSITOR_DESTROY, WL_MARSHAL_FLAG_DESTROY);
  if (compositor_ != nullptr) client_.destroy(static_cast<wl_proxy*>(compositor_));
  holdScreenAwake(false);
  if (idleManager_ != nullptr)
    client_.request(idleManager_, destroyRequest, WL_MARSHAL_FLAG_DESTROY);
  if (shm_ != nullptr) client_.destroy(static_cast<wl_proxy*>(shm_));
  outputs_.clear();
  if (registry_ != nullptr) client_.destroy(static_cast<wl_proxy*>(registry_));
  if (queue_ != nullptr) client_.destroyQueue(static_cast<wl_event_queue*>(queue_));
}

void WaylandWindow::holdScreenAwake(bool hold) {
  if (idleManager_ == nullptr || hold == (inhibitor_ != nullptr)) return;
  if (hold) {
    auto* manager = static_cast<wl_proxy*>(idleManager_);
    inhibitor_ = client_.marshal(manager, createInhibitorRequest, &inhibitorInterface,
                                 client_.version(manager), 0, nullptr, surface_);
  } else {
    client_.request(inhibitor_, destroyRequest, WL_MARSHAL_FLAG_DESTROY);
    inhibitor_ = nullptr;
  }
  client_.flush(static_cast<wl_display*>(display_));
}

void WaylandWindow::releaseAll() {
  buffers_.clear();
  backdrop_.reset();
  drawing_ = nullptr;
  shown_ = nullptr;
}

WaylandWindow::Buffer* WaylandWindow::freeBuffer() {
  for (const auto& buffer : buffers_)
    if (!buffer->busy) return buffer.get();
  if (buffers_.size() >= mostBuffers) return nullptr;
  std::unique_ptr<Buffer> buffer = makeBuffer(width_ * scale_, height_ * scale_);
  if (buffer == nullptr) return nullptr;
  buffers_.push_back(std::move(buffer));
  return buffers_.back().get();
}

// SDL's surface, beneath the picture, black at the window's size (at
// SDL's buffer scale, 1: black is as sharp enlarged): a new memory file
// reads as zeros. Committing it also maps the window.
void WaylandWindow::showBackdrop() {
  backdrop_ = makeBuffer(width_, height_);
  if (backdrop_ == nullptr) return;
  client_.request(surface_, WL_SURFACE_ATTACH, 0, static_cast<wl_buffer*>(backdrop_->buffer), 0, 0);
  client_.request(surface_, WL_SURFACE_DAMAGE, 0, 0, 0, width_, height_);
  client_.request(surface_, WL_SURFACE_COMMIT, 0);
}

// The scale of the outputs the picture is on, the largest where it spans
// several; before the compositor has said, the largest of all.
int WaylandWindow::outputScale() const {
  if (client_.version(static_cast<wl_proxy*>(picture_)) < compositorVersion) return 1;
  int scale = 1;
  for (const auto& output : outputs_)
    if (entered_.empty() || std::ranges::count(entered_, output->output) > 0)
      scale = std::max(scale, output->scale);
  return scale;
}

std::unique_ptr<WaylandWindow::Buffer> WaylandWindow::makeBuffer(int width, int height) {
  auto buffer = std::make_unique<Buffer>();
  buffer->client = &client_;
  buffer->sdl = &sdl_;
  const int stride = width * 4;
  buffer->bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const int fd = memfd_create("debtclock-window", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(buffer->bytes)) == 0)
    buffer->pixels = mmap(nullptr, buffer->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  void* pool = nullptr;
  if (buffer->pixels != MAP_FAILED)
    pool = client_.make(shm_, WL_SHM_CREATE_POOL, client_.poolInterface, fd,
                        static_cast<int32_t>(buffer->bytes));
  close(fd);  // the pool holds its own copy
  if (pool == nullptr) return nullptr;
  buffer->buffer = client_.make(pool, WL_SHM_POOL_CREATE_BUFFER, client_.bufferInterface, 0, width,
                                height, stride, uint32_t{WL_SHM_FORMAT_XRGB8888});
  client_.request(pool, WL_SHM_POOL_DESTROY, WL_MARSHAL_FLAG_DESTROY);
  if (buffer->buffer == nullptr) return nullptr;
  client_.addListener(
      static_cast<wl_proxy*>(buffer->buffer),
      reinterpret_cast<void (**)(void)>(const_cast<wl_buffer_listener*>(&bufferListener)),
      buffer.get());
  buffer->surface = sdl_.CreateRGBSurfaceWithFormatFrom(buffer->pixels, width, height, 32, stride,
                                                        SDL_PIXELFORMAT_RGB888);
  if (buffer->surface == nullptr) return nullptr;
  return buffer;
}

WaylandWindow::Frame WaylandWindow::next(int width, int height) {
  client_.dispatchPending(static_cast<wl_display*>(display_), static_cast<wl_event_queue*>(queue_));
  const int scale = outputScale();
  if (width != width_ || height != height_ || scale != scale_) {
    releaseAll();
    width_ = width;
    height_ = height;
    scale_ = scale;
    if (width > 0 && height > 0) showBackdrop();
  }
  drawing_ = width > 0 && height > 0 ? freeBuffer() : nullptr;
  if (drawing_ == nullptr) return {};
  if (!drawing_->whole && shown_ != nullptr && shown_ != drawing_)
    drawing_->catchUp(*shown_, width_ * scale_ * 4);
  return {drawing_->surface, drawing_->whole};
}

void WaylandWindow::present(bool whole, const std::vector<SDL_Rect>& changed) {
  if (drawing_ == nullptr) return;
  Buffer& drawn = *drawing_;
  drawing_ = nullptr;
  shown_ = &drawn;
  drawn.whole = false;
  drawn.missed.clear();
  drawn.busy = true;
  for (const auto& other : buffers_) {
    if (other.get() == &drawn) continue;
    if (whole)
      other->missed.assign(1, SDL_Rect{0, 0, width_ * scale_, height_ * scale_});
    else
      for (const SDL_Rect& rect : changed) other->miss(rect);
  }
  client_.request(picture_, WL_SURFACE_ATTACH, 0, static_cast<wl_buffer*>(drawn.buffer), 0, 0);
  // A whole frame is the first of its buffers, which may be of a new scale.
  if (whole && client_.version(static_cast<wl_proxy*>(picture_)) >= compositorVersion)
    client_.request(picture_, WL_SURFACE_SET_BUFFER_SCALE, 0, int32_t{scale_});
  if (whole) {
    client_.request(picture_, WL_SURFACE_DAMAGE, 0, 0, 0, width_, height_);
  } else {
    // The damage is in the window's units: each rectangle grows to the
    // units it touches.
    for (const SDL_Rect& rect : changed) {
      const int x = rect.x / scale_, y = rect.y / scale_;
      client_.request(picture_, WL_SURFACE_DAMAGE, 0, x, y,
                      (rect.x + rect.w + scale_ - 1) / scale_ - x,
                      (rect.y + rect.h + scale_ - 1) / scale_ - y);
    }
  }
  client_.request(picture_, WL_SURFACE_COMMIT, 0);
  // SDL's surface commits only here, for it draws nothing itself: after a
  // configure (the frame drawn whole) this shows what libdecor has drawn in
  // the decorations' surfaces, which wait for their parent's commit.
  if (whole) client_.request(surface_, WL_SURFACE_COMMIT, 0);
  client_.flush(static_cast<wl_display*>(display_));
}

}  // namespace dc
