#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/graphics/RenderTarget.h"

namespace Platform::Graphics {

// Where in a camera's drawing an attached command list runs.
enum class CameraEvent {
    BeforeForwardOpaque = 0,
    AfterForwardOpaque = 1,
    AfterForwardAlpha = 2,
    AfterEverything = 3
};

// How a render target samples between pixels.
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// A render target a command names: the camera's current target, a temporary
// target of the list (by the property id of its name) or a given texture
// (shared; may be null, which names nothing).
struct RenderTargetIdentifier {
    enum class Kind { CameraTarget = 0, Temporary = 1, Texture = 2 };
    Kind kind = Kind::CameraTarget;
    int nameId = 0;
    std::shared_ptr<RenderTexture> texture;

    [[nodiscard]] static RenderTargetIdentifier CameraTarget() { return {}; }
    [[nodiscard]] static RenderTargetIdentifier Temporary(int nameId) {
        return {Kind::Temporary, nameId, nullptr};
    }
    [[nodiscard]] static RenderTargetIdentifier Of(std::shared_ptr<RenderTexture> texture) {
        return {Kind::Texture, 0, std::move(texture)};
    }
    friend bool operator==(const RenderTargetIdentifier&, const RenderTargetIdentifier&) = default;
};

// A recorded list of rendering commands that a camera runs at one point of
// its drawing. Headless: nothing is drawn; the commands are kept in order,
// as recorded, for code and tests to read. Main thread.
class CommandBuffer {
public:
    enum class CommandType { SetGlobalTexture = 0, GetTemporaryRT = 1, Blit = 2, ReleaseTemporaryRT = 3 };

    struct Command {
        CommandType type = CommandType::Blit;
        // SetGlobalTexture: the property; GetTemporaryRT / ReleaseTemporaryRT: the target's name id.
        int nameId = 0;
        // GetTemporaryRT: the size, depth bits and filtering of the new target.
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t depthBits = 0;
        Graphics::FilterMode filter = Graphics::FilterMode::Point;
        // SetGlobalTexture: the texture; Blit: what is copied from and into.
        RenderTargetIdentifier source;
        RenderTargetIdentifier destination;
        // Blit through a material's pass; none (pass -1) is a plain copy.
        MaterialPtr material;
        int pass = -1;
    };

    explicit CommandBuffer(std::string name = {}) : name_(std::move(name)) {}
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetGlobalTexture(int nameId, RenderTargetIdentifier texture);
    void GetTemporaryRT(int nameId, std::int32_t width, std::int32_t height, std::int32_t depthBits,
                        Graphics::FilterMode filter);
    // A plain copy.
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination);
    // A copy through `material`'s pass `pass`.
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination, MaterialPtr material,
              int pass);
    void ReleaseTemporaryRT(int nameId);
    // Drops every command.
    void Clear() noexcept { commands_.clear(); }

    [[nodiscard]] const std::vector<Command>& Commands() const noexcept { return commands_; }

private:
    std::string name_;
    std::vector<Command> commands_;
};

using CommandBufferPtr = std::shared_ptr<CommandBuffer>;

}  // namespace Platform::Graphics
