/*
 * Snapshots an animator and plays the snapshot back. Awake finds the animator and sizes the layer
 * list, Save fills layerInfo_ and parameters_, and Restore writes them back, layers first and
 * parameters second. Awake has to run before either, since both return at once without an
 * animator.
 */
#include "game/toolkit/ResumeAnimationState.h"

#include "engine/core/GameObject.h"

void ResumeAnimationState::Awake() {
  animator_ = GetComponent<Animator>();
  // Zeroed entries give the first enable, which calls Restore, something to replay for each layer.
  if (Animator* a = animator_.Get()) layerInfo_.assign(static_cast<size_t>(a->layerCount()), LayerInfo{});
}

void ResumeAnimationState::Save() {
  Animator* a = animator_.Get();
  if (!a) return;
  // The controller may have been set after creation.
  layerInfo_.resize(static_cast<size_t>(a->layerCount()));
  for (size_t l = 0; l < layerInfo_.size(); ++l) {
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(static_cast<int>(l));
    layerInfo_[l] = {info.fullPathHash, info.normalizedTime};
  }
  // Without a parameter set only the layers are saved, and parameters_ keeps what it held.
  if (!parameter) return;
  const auto& infos = parameter->parameterInfos;
  if (!parameters_) parameters_.emplace(infos.size());
  // The set may have changed size since the last save; added slots start as monostate, which
  // Restore skips.
  parameters_->resize(infos.size());
  for (size_t i = 0; i < infos.size(); ++i) {
    const int id = infos[i].hashName;
    switch (infos[i].type) {
      case ParameterType::FLOAT: (*parameters_)[i] = a->GetFloat(id); break;
      case ParameterType::INT: (*parameters_)[i] = a->GetInteger(id); break;
      case ParameterType::BOOL:
      // A trigger is read as a bool, so one that is still pending is saved as true.
      case ParameterType::TRIGGER: (*parameters_)[i] = a->GetBool(id); break;
      case ParameterType::NONE: break;
    }
  }
}

void ResumeAnimationState::Restore() {
  Animator* a = animator_.Get();
  if (!a) return;
  // The animator may now have fewer layers than were saved; the extra entries are ignored.
  for (size_t l = 0; l < layerInfo_.size() && static_cast<int>(l) < a->layerCount(); ++l) {
    const int layer = static_cast<int>(l);
    // Id 0 (nothing saved yet) stands for the state the layer is in: it
    // starts again at the saved time. The engine's animator knows no state 0.
    const int hash = layerInfo_[l].nameHash != 0 ? layerInfo_[l].nameHash
                                                  : a->GetCurrentAnimatorStateInfo(layer).fullPathHash;
    a->Play(hash, layer, layerInfo_[l].time);
  }
  if (!parameter || !parameters_) return;
  const auto& infos = parameter->parameterInfos;
  // Values are matched to parameters by position, so reordering the set between Save and Restore
  // pairs them differently.
  for (size_t i = 0; i < infos.size() && i < parameters_->size(); ++i) {
    const SavedParameter& v = (*parameters_)[i];
    const int id = infos[i].hashName;
    switch (infos[i].type) {
      case ParameterType::FLOAT:
        // get_if gives null when the slot holds another type or nothing, and the parameter is then
        // left alone.
        if (auto* f = std::get_if<float>(&v)) a->SetFloat(id, *f);
        break;
      case ParameterType::INT:
        if (auto* n = std::get_if<int>(&v)) a->SetInteger(id, *n);
        break;
      case ParameterType::BOOL:
      case ParameterType::TRIGGER:  // SetBool sets or clears a trigger as well
        if (auto* b = std::get_if<bool>(&v)) a->SetBool(id, *b);
        break;
      case ParameterType::NONE: break;
    }
  }
}

void ResumeAnimationState::SaveAll(GameObject* target) {
  if (!target) return;
  // Passing false leaves out inactive objects.
  for (ResumeAnimationState* r : target->GetComponentsInChildren<ResumeAnimationState>(false)) r->Save();
}
