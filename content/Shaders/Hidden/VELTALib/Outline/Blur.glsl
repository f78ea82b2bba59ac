// Outline blur: a nine-tap Gaussian of the mask's red channel along
// _Offsets.xy, a step in pixels of the source; taps lie two steps apart.
uniform mat4 _ViewProj;
uniform mat4 _Model;
uniform highp sampler2D _MainTex;
uniform highp vec4 _Offsets;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
out highp vec2 v_UV;
void main() {
  v_UV = a_UV;
  gl_Position = _ViewProj * _Model * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
in highp vec2 v_UV;
out vec4 o_Color;
void main() {
  highp vec2 step = 2.0 * _Offsets.xy / vec2(textureSize(_MainTex, 0));
  float weights[5] = float[5](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);
  float sum = texture(_MainTex, v_UV).r * weights[0];
  for (int i = 1; i < 5; ++i) {
    highp vec2 o = step * float(i);
    sum += (texture(_MainTex, v_UV + o).r + texture(_MainTex, v_UV - o).r) * weights[i];
  }
  o_Color = vec4(sum, sum, sum, 1.0);
}
#endif
