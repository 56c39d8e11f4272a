#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector.h"
#include "platform/graphics/CommandBuffer.h"

namespace Platform {

// A headless camera: it draws nothing, but is found the way the engine finds
// cameras (by its node's tag and layer, or as the main camera), so that
// canvases and effects can be pointed at it and checked. Main thread only.
class Camera : public Component {
public:
    // The main camera: the first camera, in creation order, that is active and
    // enabled and whose node is tagged GameObject::MainCameraTag. Null when
    // there is none or no engine is running. Searched again on every call.
    [[nodiscard]] static Camera* Main();

    // The camera's placement is its node's. An orthographic camera shows a
    // rectangle 2 × OrthographicSize high and Aspect times as wide, centred
    // on its (x, y); depth plays no part in what it shows.
    [[nodiscard]] bool Orthographic() const noexcept { return orthographic_; }
    void SetOrthographic(bool orthographic) noexcept { orthographic_ = orthographic; }
    [[nodiscard]] float OrthographicSize() const noexcept { return orthographicSize_; }
    void SetOrthographicSize(float size) noexcept { orthographicSize_ = size; }
    // Width over height: set with SetAspect, else the screen's.
    [[nodiscard]] float Aspect() const noexcept;
    void SetAspect(float aspect) noexcept { aspect_ = aspect; }
    void ResetAspect() noexcept { aspect_ = 0; }

    // A world point in the camera's viewport: (0, 0) lower left, (1, 1)
    // upper right, z = the point's depth in front of the camera.
    [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;

    // The texture the camera draws into; null: the screen. Shared with
    // whoever shows it.
    [[nodiscard]] const std::shared_ptr<Graphics::RenderTexture>& TargetTexture() const noexcept {
        return targetTexture_;
    }
    void SetTargetTexture(std::shared_ptr<Graphics::RenderTexture> texture) {
        targetTexture_ = std::move(texture);
    }
    // Whether the camera draws into a texture of its own even without a target texture.
    [[nodiscard]] bool ForceIntoRenderTexture() const noexcept { return forceIntoRenderTexture_; }
    void SetForceIntoRenderTexture(bool value) noexcept { forceIntoRenderTexture_ = value; }

    // Command lists run at a point of the camera's drawing, in the order
    // attached. Shared with whoever recorded them; attaching one twice runs it twice.
    void AddCommandBuffer(Graphics::CameraEvent event, Graphics::CommandBufferPtr buffer);
    // Detaches every attachment of `buffer` at `event`; nothing when none.
    void RemoveCommandBuffer(Graphics::CameraEvent event, const Graphics::CommandBufferPtr& buffer);
    [[nodiscard]] std::vector<Graphics::CommandBufferPtr> GetCommandBuffers(
        Graphics::CameraEvent event) const;

private:
    std::shared_ptr<Graphics::RenderTexture> targetTexture_;
    bool forceIntoRenderTexture_ = false;
    std::map<Graphics::CameraEvent, std::vector<Graphics::CommandBufferPtr>> commandBuffers_;
    bool orthographic_ = true;
    float orthographicSize_ = 5;
    float aspect_ = 0;  // 0: the screen's
};

}  // namespace Platform
