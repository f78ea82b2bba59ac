#pragma once
class AssetCatalog;

// Registers Camera, SpriteRenderer, LineRenderer, MeshFilter and MeshRenderer
// with the component registry, and the render asset types (Texture2D and
// Sprite from .png, Shader from .glsl, Material from .mat) with the current
// engine's catalog.
void RegisterRenderComponents();
void RegisterRenderAssetTypes(AssetCatalog& catalog);
