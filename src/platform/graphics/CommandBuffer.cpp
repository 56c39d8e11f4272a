/*
 * Each recording method fills a fresh Command and appends it, so the list holds the calls in the
 * order they were made. Fields that a command type does not use keep their defaults from the
 * struct. Nothing is executed or checked while recording.
 */
#include "platform/graphics/CommandBuffer.h"

namespace Platform::Graphics {

void CommandBuffer::SetGlobalTexture(int nameId, RenderTargetIdentifier texture) {
    Command command;
    command.type = CommandType::SetGlobalTexture;
    command.nameId = nameId;
    // The texture travels in the source field, which Blit uses for what it copies from; readers
    // must look at the type first.
    command.source = std::move(texture);
    commands_.push_back(std::move(command));
}

void CommandBuffer::GetTemporaryRT(int nameId, std::int32_t width, std::int32_t height,
                                   std::int32_t depthBits, Graphics::FilterMode filter) {
    Command command;
    command.type = CommandType::GetTemporaryRT;
    command.nameId = nameId;
    command.width = width;
    command.height = height;
    command.depthBits = depthBits;
    command.filter = filter;
    commands_.push_back(std::move(command));
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination) {
    // A null material with pass -1 marks the plain copy, so both overloads record the same command
    // type.
    Blit(std::move(source), std::move(destination), nullptr, -1);
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
                         MaterialPtr material, int pass) {
    Command command;
    command.type = CommandType::Blit;
    // The arguments are taken by value and moved on, so the command shares ownership of any
    // texture or material and keeps it alive until the list is cleared or destroyed.
    command.source = std::move(source);
    command.destination = std::move(destination);
    command.material = std::move(material);
    command.pass = pass;
    commands_.push_back(std::move(command));
}

void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    Command command;
    command.type = CommandType::ReleaseTemporaryRT;
    command.nameId = nameId;
    commands_.push_back(std::move(command));
}

}  // namespace Platform::Graphics
