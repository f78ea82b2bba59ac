// 2D batches: vertex colour times one of up to eight textures per draw.
uniform mat4 _ViewProj;
uniform highp sampler2D _Textures[8];

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
layout(location = 5) in float a_Slot;
out highp vec2 v_UV;
out lowp vec4 v_Color;
flat out int v_Slot;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  v_Slot = int(a_Slot + 0.5);
  gl_Position = _ViewProj * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
precision mediump float;
in highp vec2 v_UV;
in lowp vec4 v_Color;
flat in int v_Slot;
out vec4 o_Color;
void main() {
  vec4 t;
  // ES 3.00 indexes sampler arrays by constants only.
  switch (v_Slot) {
    case 0: t = texture(_Textures[0], v_UV); break;
    case 1: t = texture(_Textures[1], v_UV); break;
    case 2: t = texture(_Textures[2], v_UV); break;
    case 3: t = texture(_Textures[3], v_UV); break;
    case 4: t = texture(_Textures[4], v_UV); break;
    case 5: t = texture(_Textures[5], v_UV); break;
    case 6: t = texture(_Textures[6], v_UV); break;
    default: t = texture(_Textures[7], v_UV); break;
  }
  o_Color = t * v_Color;
}
#endif
